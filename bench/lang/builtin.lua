-- Calling built-in functions in a loop.
local abs, floor, sqrt, max = math.abs, math.floor, math.sqrt, math.max
local s = 0
for i = 0, 4000000 - 1 do
  s = s + abs(floor(i / 3) - sqrt(i)) + max(i % 5, 2)
end
print(floor(s / 1000000))
