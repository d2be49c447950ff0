-- Filling and summing a two-dimensional array.
local n = 600
local a = {}
for i = 0, n - 1 do
  local row = {}
  a[i] = row
  for j = 0, n - 1 do
    row[j] = (i * j) % 10
  end
end
local s = 0
for _ = 1, 20 do
  for i = 0, n - 1 do
    for j = 0, n - 1 do
      s = s + a[i][j]
    end
  end
end
print(s)
