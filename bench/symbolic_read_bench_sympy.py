#!/usr/bin/env python3
"""The operations of symbolic_read_bench.cpp timed in sympy, for the ratios.

Prints the median time of each operation twice: cold, with sympy's cache
cleared before every call (the work the call itself does), and warm, the
same call repeated with the cache kept (sympy then returns memoized
results for expand and diff).
"""
import time

import sympy
from sympy import S, diff, expand, symbols, sympify
from sympy.core.cache import clear_cache

x, y, z = symbols("x y z")
TEXT = "3*x**2*sin(2*x + 1) - (x - 2)**3/(y + 1) + exp(-x/2)*cos(y) - sqrt(x**2 + y**2) + log(x + 5) + 3*z/7"
assert len(TEXT) == 100
PRODUCT = (x + 1) ** 10 * (x - 2) ** 5
F = x**2 * y + sympy.sin(x * z) - y * z**3 + sympy.exp(x + y)
G = sympy.sqrt(2) * sympy.pi + sympy.exp(S(1) / 3) * sympy.sin(1)

OPERATIONS = [
    ("read_expression", lambda: sympify(TEXT)),
    ("diff_product_of_powers", lambda: diff(PRODUCT, x)),
    ("expand_product_of_powers", lambda: expand(PRODUCT)),
    ("sympify_expand_trinomial_8", lambda: expand(sympify("(x+y+1)**8"))),
    ("subs_three_symbols", lambda: F.subs({x: 2, y: S(1) / 3, z: y + 1}, simultaneous=True)),
    ("evalf_constant", lambda: G.evalf(15)),
]


def median_us(fn, cold, runs=41):
    times = []
    fn()
    for _ in range(runs):
        if cold:
            clear_cache()
        start = time.perf_counter()
        fn()
        times.append(time.perf_counter() - start)
    times.sort()
    return times[len(times) // 2] * 1e6


for name, fn in OPERATIONS:
    print("%-26s cold %10.1f us   warm %10.1f us" % (name, median_us(fn, True), median_us(fn, False)))
