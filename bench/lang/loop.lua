-- A numeric loop over locals.
local s = 0
for i = 0, 20000000 - 1 do
  s = s + i * 2 % 7
end
print(s)
