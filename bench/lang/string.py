# Building a long string one character at a time.
def main():
    s = ""
    for i in range(1000000):
        s += chr(65 + i % 26)
    print(str(len(s)) + " " + s[999989:999999])


main()
