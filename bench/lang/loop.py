# A numeric loop over locals.
def main():
    s = 0
    for i in range(20000000):
        s += i * 2 % 7
    print(s)


main()
