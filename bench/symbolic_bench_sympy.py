"""The sympy side of symbolic_bench.cpp: the same four operations, timed
on the same machine, median of several runs, in microseconds.

Run: python3 bench/symbolic_bench_sympy.py
"""
import os
import statistics
import timeit

# sympy caches the results of Add and Mul by their arguments; without this
# the sum would be timed as a cache lookup.
os.environ['SYMPY_USE_CACHE'] = 'no'

from sympy import Add, Mul, Poly, QQ, symbols

x, y = symbols('x y')

terms = [Mul(i % 7 + 1, x**(i % 50), y**(i % 3)) for i in range(100)]
p = Poly(x + 1, x, domain=QQ)
a = Poly((x + 1)**10 * (x - 2)**10, x, domain=QQ)
b = Poly((x + 1)**5 * (x - 3)**15, x, domain=QQ)
s50 = Add(*[k * x**k for k in range(1, 51)])

cases = {
    'sym_add_100_terms': lambda: Add(*terms),
    'poly_power_x_plus_1_to_20': lambda: p**20,
    'poly_gcd_degree_20': lambda: a.gcd(b),
    'print_50_term_sum': lambda: str(s50),
}

for name, fn in cases.items():
    fn()
    number = 200
    runs = timeit.repeat(fn, number=number, repeat=7)
    print('%-28s %10.2f us' % (name, statistics.median(runs) / number * 1e6))
