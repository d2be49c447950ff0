-- Building a long string one character at a time.
local parts = {}
for i = 0, 1000000 - 1 do
  parts[#parts + 1] = string.char(65 + i % 26)
end
local s = table.concat(parts)
print(#s .. " " .. s:sub(999990, 999999))
