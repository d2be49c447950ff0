# Calling built-in functions in a loop.
import math


def main():
    s = 0.0
    for i in range(4000000):
        s += abs(math.floor(i / 3) - math.sqrt(i)) + max(i % 5, 2)
    print(math.floor(s / 1000000))


main()
