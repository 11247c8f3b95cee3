# Expected answers of the rational root search on its costliest inputs and on
# roots at the edges of the root-size bounds, by brute force over every
# candidate with Python's fractions. Prints the table rows of
# polynomials_test.cpp's costly-input cases.
from fractions import Fraction


def divisors(n):
    n = abs(n)
    return sorted({d for i in range(1, int(n ** 0.5) + 2) if i * i <= n and n % i == 0 for d in (i, n // i)})


def value(c, x):
    acc = Fraction(0)
    for a in c:
        acc = acc * x + a
    return acc


def roots(c):
    found = set()
    while len(c) > 1 and c[-1] == 0:
        found.add(Fraction(0))
        c = c[:-1]
    if len(c) > 1:
        for p in divisors(c[-1]):
            for q in divisors(c[0]):
                for x in (Fraction(p, q), Fraction(-p, q)):
                    if value(c, x) == 0:
                        found.add(x)
    return sorted(found)


def row(c):
    r = roots(c)
    floats = ",".join(repr(float(x)) for x in r)
    texts = ",".join('"%s"' % x for x in r)
    return 'count=%r roots=[%s] roots_exact=[%s]' % (float(len(r)), floats, texts)


CASES = [
    [8648640, 1, 1, 1, 1, 1, 1, 1, 8648640],
    [720720, -1, 1, -1, 1, 720720],
    [1, -9999998, -9999999],
    [9999999, 9999998, -1],
    # (x - 1)(x + 1)(2x - 3)(x + 4)(5x - 6)(3x + 7)(7x - 1) x
    [210, 733, -1572, -3452, 5304, 2215, -3942, 504, 0],
    # (1021x + 3)(x - 7)(720x^2 + x + 720) and (2x - 1021)(3x + 5)(720x^2 + x + 720)
    [735120, -5142659, 712856, -5143701, -15120],
    [4320, -2198154, -3674333, -2203265, -3675600],
]

for c in CASES:
    print(c, row(c))
