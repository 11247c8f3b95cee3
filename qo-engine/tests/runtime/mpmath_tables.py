#!/usr/bin/env python3
"""Expected values for the tables of mpf_test.cpp, mpmath_module_test.cpp,
special_functions_test.cpp and polyroots_test.cpp, from mpmath.

Run with python3 (mpmath 1.3); paste the printed rows into the tables. The
tests never run this script."""
import mpmath
from mpmath import mp, mpf


def hexfloat(x):
    return float(x).hex()


def at_bits(bits, f):
    with mp.workprec(bits):
        return f()


def decimal_of(x, digits=40):
    return mpmath.nstr(x, digits, strip_zeros=False, min_fixed=-mpmath.inf, max_fixed=mpmath.inf)


print("// e1 at 53 bits: x, nearest double of E1(x)")
for x in ["0.001", "0.5", "1", "1.5", "2.75", "10", "19.9", "20", "25", "50", "700"]:
    # The argument is the double nearest to x, as the test passes it.
    v = at_bits(200, lambda: mpmath.e1(mpf(float(x))))
    print(f'{{{x}, {float(v)!r}}},')

print("// e1 at 103 bits: x, E1(x) to 40 digits")
for x in ["0.001", "1", "1.5", "19.9", "20", "37.5"]:
    # The argument is x read at 103 bits, as mpf(text) reads it there.
    arg = at_bits(103, lambda: mpf(x))
    v = at_bits(300, lambda: mpmath.e1(arg))
    print(f'{{{x}, "{decimal_of(v)}"}},')

print("// zeta(s) at 53 bits")
for s in ["1.5", "2", "3", "4.5", "10", "59.5"]:
    v = at_bits(200, lambda: mpmath.zeta(mpf(s)))
    print(f'{{{s}, {float(v)!r}}},')

print("// elementary functions at 103 bits: name, argument, value to 40 digits")
for name, x in [("exp", "1"), ("exp", "-2.5"), ("log", "10"), ("sin", "1"), ("cos", "1"), ("tan", "0.5"),
                ("sec", "1"), ("csc", "1"), ("cot", "1"), ("sqrt", "2"), ("asin", "0.5"), ("acos", "0.5"),
                ("atan", "2"), ("sinh", "1"), ("cosh", "1"), ("tanh", "1"), ("expm1", "1e-30"),
                ("log1p", "1e-30"), ("expm1", "0.5"), ("log1p", "0.5")]:
    arg = at_bits(103, lambda: mpf(x))
    v = at_bits(400, lambda: getattr(mpmath, name)(arg))
    print(f'{{"{name}", "{x}", "{decimal_of(v)}"}},')

print("// polyroots of [1, -6, 11, -6] and [1, 0, 0, 0, 1] at 30 digits")
mp.dps = 30
print(mpmath.polyroots([1, -6, 11, -6], maxsteps=200, extraprec=60))
print(mpmath.polyroots([1, 0, 0, 0, 1], maxsteps=200, extraprec=60))
print(mpmath.polyroots([2, 3, 4], maxsteps=200, extraprec=60, error=True))
mp.dps = 15
print("// polyroots at 53 bits")
print(mpmath.polyroots([1, -3, 2]))
print(mpmath.polyroots([1, 0, 1]))
print(mpmath.polyroots([1, -6, 11, -6]))
print(mpmath.polyroots([1, 2, 1]))
print(mpmath.polyroots([1, -3, 2], error=True))
