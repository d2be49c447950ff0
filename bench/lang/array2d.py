# Filling and summing a two-dimensional array.
def main():
    n = 600
    a = [[0] * n for _ in range(n)]
    for i in range(n):
        for j in range(n):
            a[i][j] = (i * j) % 10
    s = 0
    for _ in range(20):
        for i in range(n):
            for j in range(n):
                s += a[i][j]
    print(s)


main()
