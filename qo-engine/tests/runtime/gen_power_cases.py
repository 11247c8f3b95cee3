"""Writes power_cases.inc: floor division, modulo and power on every pair
of number kinds as CPython computes them, with the kind of the result.

Each argument is kept as its C++ expression; python_value reads the forms
used. The kind is the runtime's: an int is Int within 64 bits and BigInt
beyond.

Run: python3 qo-engine/tests/runtime/gen_power_cases.py > qo-engine/tests/runtime/power_cases.inc
"""
import math
import operator
import re
import sys
from fractions import Fraction

# What the row shows, the operation, the two arguments as C++ expressions.
ROWS = [
    ('7 // 2', 'value_floordiv', 'value_int(7)', 'value_int(2)'),
    ('-7 // 2', 'value_floordiv', 'value_int(-7)', 'value_int(2)'),
    ('7 // -2', 'value_floordiv', 'value_int(7)', 'value_int(-2)'),
    ('-7 // -2', 'value_floordiv', 'value_int(-7)', 'value_int(-2)'),
    ('7 % -2', 'value_mod', 'value_int(7)', 'value_int(-2)'),
    ('-7 % 2', 'value_mod', 'value_int(-7)', 'value_int(2)'),
    ('-2^63 // -1', 'value_floordiv', 'value_int(INT64_MIN)', 'value_int(-1)'),
    ('-2^63 % -1', 'value_mod', 'value_int(INT64_MIN)', 'value_int(-1)'),
    ('True // True', 'value_floordiv', 'value_bool(true)', 'value_bool(true)'),
    ('10^20 // 7', 'value_floordiv', 'big("100000000000000000000")', 'value_int(7)'),
    ('-10^20 % 7', 'value_mod', 'big("-100000000000000000000")', 'value_int(7)'),
    ('7.5 // 2', 'value_floordiv', 'value_float(7.5)', 'value_int(2)'),
    ('-7.5 % 2', 'value_mod', 'value_float(-7.5)', 'value_int(2)'),
    ('-0.0 // 1.0', 'value_floordiv', 'value_float(-0.0)', 'value_float(1.0)'),
    ('1.0 % -1.0', 'value_mod', 'value_float(1.0)', 'value_float(-1.0)'),
    ('5.0 % inf', 'value_mod', 'value_float(5.0)', 'value_float(INFINITY)'),
    ('-5.0 % inf', 'value_mod', 'value_float(-5.0)', 'value_float(INFINITY)'),
    ('-5.0 // inf', 'value_floordiv', 'value_float(-5.0)', 'value_float(INFINITY)'),
    ('7/2 // 1', 'value_floordiv', 'frac(7, 2)', 'value_int(1)'),
    ('7/2 % 1', 'value_mod', 'frac(7, 2)', 'value_int(1)'),
    ('-7/2 % 2/3', 'value_mod', 'frac(-7, 2)', 'frac(2, 3)'),
    ('7/2 // 0.5', 'value_floordiv', 'frac(7, 2)', 'value_float(0.5)'),
    ('2 ** 10', 'value_pow', 'value_int(2)', 'value_int(10)'),
    ('2 ** 64', 'value_pow', 'value_int(2)', 'value_int(64)'),
    ('-3 ** 41', 'value_pow', 'value_int(-3)', 'value_int(41)'),
    ('2 ** -2', 'value_pow', 'value_int(2)', 'value_int(-2)'),
    ('3 ** -1', 'value_pow', 'value_int(3)', 'value_int(-1)'),
    ('0 ** 0', 'value_pow', 'value_int(0)', 'value_int(0)'),
    ('-1 ** 2^40', 'value_pow', 'value_int(-1)', 'value_int(int64_t(1) << 40)'),
    ('-1 ** 2^70+1', 'value_pow', 'value_int(-1)', 'big("1180591620717411303425")'),
    ('0 ** 2^70', 'value_pow', 'value_int(0)', 'big("1180591620717411303424")'),
    ('2^64 ** 0', 'value_pow', 'big("18446744073709551616")', 'value_int(0)'),
    ('2^64 ** -1', 'value_pow', 'big("18446744073709551616")', 'value_int(-1)'),
    ('2/3 ** -2', 'value_pow', 'frac(2, 3)', 'value_int(-2)'),
    ('2 ** Fraction(-1)', 'value_pow', 'value_int(2)', 'frac(-1, 1)'),
    ('2 ** Fraction(3)', 'value_pow', 'value_int(2)', 'frac(3, 1)'),
    ('1/4 ** 1/2', 'value_pow', 'frac(1, 4)', 'frac(1, 2)'),
    ('0.5 ** Fraction(2)', 'value_pow', 'value_float(0.5)', 'frac(2, 1)'),
    ('-8.0 ** (1/3)', 'value_pow', 'value_float(-8.0)', 'value_float(1.0 / 3.0)'),
    ('-2 ** 0.5', 'value_pow', 'value_int(-2)', 'value_float(0.5)'),
    ('-8.0 ** 3.0', 'value_pow', 'value_float(-8.0)', 'value_float(3.0)'),
    ('1.5 ** 2.5', 'value_pow', 'value_float(1.5)', 'value_float(2.5)'),
    ('nan ** 0', 'value_pow', 'value_float(NAN)', 'value_int(0)'),
    ('1.0 ** nan', 'value_pow', 'value_float(1.0)', 'value_float(NAN)'),
    ('inf ** 2', 'value_pow', 'value_float(INFINITY)', 'value_int(2)'),
    ('-inf ** 0.5', 'value_pow', 'value_float(-INFINITY)', 'value_float(0.5)'),
    ('-inf ** -2.5', 'value_pow', 'value_float(-INFINITY)', 'value_float(-2.5)'),
    ('-inf ** 3', 'value_pow', 'value_float(-INFINITY)', 'value_int(3)'),
    ('(1+1j) ** 2', 'value_pow', 'value_complex(1, 1)', 'value_int(2)'),
    ('(1+2j) ** -3', 'value_pow', 'value_complex(1, 2)', 'value_int(-3)'),
    ('(2+3j) ** 0.5', 'value_pow', 'value_complex(2, 3)', 'value_float(0.5)'),
    ('(0.5+0.5j) ** (1+1j)', 'value_pow', 'value_complex(0.5, 0.5)', 'value_complex(1, 1)'),
    ('0j ** 0', 'value_pow', 'value_complex(0, 0)', 'value_int(0)'),
]

OPERATIONS = {'value_floordiv': operator.floordiv, 'value_mod': operator.mod, 'value_pow': operator.pow}

FLOATS = {'NAN': math.nan, 'INFINITY': math.inf, '-INFINITY': -math.inf, '1.0 / 3.0': 1.0 / 3.0}


def python_value(cpp):
    kind, inner = re.fullmatch(r'(\w+)\((.*)\)', cpp).groups()
    if kind == 'big':
        return int(inner.strip('"'))
    if kind == 'frac':
        return Fraction(*map(int, inner.split(', ')))
    if kind == 'value_complex':
        return complex(*map(float, inner.split(', ')))
    if kind == 'value_bool':
        return inner == 'true'
    if kind == 'value_float':
        return FLOATS[inner] if inner in FLOATS else float(inner)
    if inner == 'INT64_MIN':
        return -2**63
    shift = re.fullmatch(r'int64_t\(1\) << (\d+)', inner)
    return 1 << int(shift.group(1)) if shift else int(inner)


def kind_of(y):
    if isinstance(y, bool) or not isinstance(y, (int, float, complex, Fraction)):
        raise TypeError(repr(y))
    if isinstance(y, int):
        return 'Int' if -2**63 <= y < 2**63 else 'BigInt'
    return {float: 'Float', complex: 'Complex', Fraction: 'Fraction'}[type(y)]


def main():
    print('// Generated by gen_power_cases.py with CPython ' + sys.version.split()[0] + '; do not edit.')
    for what, op, a, b in ROWS:
        y = OPERATIONS[op](python_value(a), python_value(b))
        print('{"%s", %s, %s, %s, Kind::%s, "%s"},' % (what, op, a, b, kind_of(y), repr(y)))


main()
