"""The CPython side of py_bench.cpp: the same operations on the same
operands, timed with timeit on the same machine, median of several runs,
in nanoseconds per operation (the chains are divided by their eight
operations, as the C++ side reports them through its items counter).

Operands are bound as names in the timeit namespace so that CPython's
compiler cannot fold the operation into a constant.

Run: python3 bench/py_bench_cpython.py
"""
import math
import statistics
import timeit

env = {
    'math': math,
    'i1': 123456, 'i2': 654321, 'ni': -123456, 'i789': 789,
    'f1': 1.25, 'f2': 3.5, 'f15': 1.5, 'nf': -7.25, 'f25': 2.5,
    'i3': 3, 'i7': 7, 'i13': 13, 'i200': 200,
    'big_a': 10**999 + 7, 'big_b': 3**2095,
    'x03': 0.1 + 0.2,
    'f2_0': 2.0, 'f07': 0.7, 'f123': 123.456, 'f47': 4.7, 'fm25': -2.5, 'f3': 3.0, 'f4': 4.0,
    'i50': 50, 'i25': 25, 'i1000': 1000, 'i500': 500,
}

# (name, statement, operations per statement)
cases = [
    ('int_add', 'i1 + i2', 1),
    ('int_mul', 'i1 * i2', 1),
    ('float_add', 'f1 + f2', 1),
    ('float_mul', 'f1 * f2', 1),
    ('int_float_add', 'i3 + f2', 1),
    ('int_floordiv', 'ni // i789', 1),
    ('int_mod', 'ni % i789', 1),
    ('float_floordiv', 'nf // f15', 1),
    ('float_mod', 'nf % f15', 1),
    ('int_pow', 'i7 ** i13', 1),
    ('float_pow', 'f15 ** f25', 1),
    ('int_pow_big', 'i3 ** i200', 1),
    ('int_add_chain8', 'i1 + i2 + i2 + i2 + i2 + i2 + i2 + i2 + i2', 8),
    ('float_mul_chain8', 'f1 * f15 * f15 * f15 * f15 * f15 * f15 * f15 * f15', 8),
    ('int_lt', 'i1 < i2', 1),
    ('float_lt', 'f1 < f2', 1),
    ('int_eq', 'i1 == i2', 1),
    ('bigint_mul', 'big_a * big_b', 1),
    ('float_repr', 'repr(x03)', 1),
    ('float_repr_text', 'repr(x03)', 1),
    ('math_sqrt', 'math.sqrt(f2_0)', 1),
    ('math_sin', 'math.sin(f07)', 1),
    ('math_log10', 'math.log10(f123)', 1),
    ('math_gamma', 'math.gamma(f47)', 1),
    ('math_gamma_by_name', 'math.gamma(f47)', 1),
    ('math_floor', 'math.floor(fm25)', 1),
    ('math_hypot', 'math.hypot(f3, f4)', 1),
    ('comb_small', 'math.comb(i50, i25)', 1),
    ('comb_exact', 'math.comb(i1000, i500)', 1),
]

for name, stmt, ops in cases:
    timer = timeit.Timer(stmt, globals=env)
    number, _ = timer.autorange()
    runs = timer.repeat(repeat=7, number=number)
    print('%-18s %10.1f ns' % (name, statistics.median(runs) / number / ops * 1e9))
