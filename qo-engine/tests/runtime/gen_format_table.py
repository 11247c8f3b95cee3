#!/usr/bin/env python3
"""Writes format_table.inc: format(value, spec) as CPython 3 prints it.

Run from this folder: python3 gen_format_table.py > format_table.inc

Only the layouts where the runtime means to agree with Python are written:
cases whose text the runtime deliberately prints otherwise (zero padding
with grouping, the zero flag under an alignment without a fill, which pads
with the blank, '#' and 'z' on floats, upper-case E/G, the empty type with
a precision or a sign where Python keeps a '.0', and the like) are left to
the hand-written tables of format_test.cpp. Fractions: CPython 3.11 has no
Fraction.__format__, so the exact ".Nf" text is computed here with
integers, and every other spec goes through float(fraction).
"""
from fractions import Fraction
import itertools
import sys

INTS = [0, 1, 5, -42, 255, 1234567, -1234567, 2**63 - 1, -2**63, 2**64, -(3**50)]
FLOATS = [0.0, -0.0, 1.0, 2.5, -2.5, 0.125, 0.375, 1234.5678, -1234.5678, 1e16, 1e-5,
          1.5e-7, 123456789.0, 0.1, 2.675, 1e300, -1e-300, 5e-324, 1.7976931348623157e308,
          float('inf'), float('-inf'), float('nan'), 999999.5, 0.5]
FRACTIONS = [Fraction(1, 3), Fraction(5, 2), Fraction(-1, 1000), Fraction(1, 8), Fraction(-7, 2),
             Fraction(22, 7), Fraction(10**20 + 1, 3)]

INT_SPECS = ['', 'd', 'n', 'b', 'o', 'x', 'X', '#b', '#o', '#x', '#X', '#010x', '+d', ' d', '-d',
             '=+6d', '>8', '<8', '^9', '*^9', '0>5', '010d', ',', ',d', '_d', '_b', '_x', '#_x',
             '12,', '+12_', 'é<7', '€^8x', 'z5d', '08b', '#08o', '<05', '^07', 'x<05', '>+08x',
             '*^09', '0=+08', '-=#010x']
INT_FLOAT_SPECS = ['.2f', 'e', '%', 'g', '.3e', ',.2f', '10.1f', '.10g', 'E', 'F']
FLOAT_SPECS = ['', '.2f', ',.2f', '_.2f', '10.1f', '<10.1f', '^10.1f', '>10.1f', '010.1f',
               '=+12.3f', '+.3f', ' .3f', '+f', 'f', 'F', '.0f', '.1f', '.20f', 'e', '.3e',
               '.0e', '+e', '12.2e', 'E', '%', '.1%', ',.0%', 'g', '.3g', '.10g', '.12g', '.17g',
               '.0g', ',g', '_g', '+g', 'G', '10', '<10', '*>12', '^15', '+', ' ', ',', '_', '.3',
               '.10', '+.3', ',.12', '15.4g', '012.3e', '+015,.2f', 'é^12.2f', '.40f', '.30e',
               '.25g', '30.20f', '^08.1f', '<010.2e', '*<08.1f', '*^020.3g', ' =+010.2f']


def cxx(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def has_zero_flag(spec):
    """Whether the spec pads with the '0' flag (Python groups such padding)."""
    rest = spec
    if len(rest) >= 2 and rest[1] in '<>=^':
        rest = rest[2:]
    elif rest[:1] in ('<', '>', '=', '^'):
        rest = rest[1:]
    rest = rest.lstrip('+- ').lstrip('z').lstrip('#')
    return rest.startswith('0')


def zero_flag_pads_blanks(spec):
    """Whether the runtime pads with blanks where Python pads with zeros:
    the zero flag under an alignment that comes without a fill."""
    aligned_without_fill = spec[:1] in ('<', '>', '=', '^') and spec[1:2] not in ('<', '>', '=', '^')
    return aligned_without_fill and has_zero_flag(spec)


def grouped(spec):
    return ',' in spec or '_' in spec


def part_agrees(x, spec):
    """False for the specs whose float text the runtime prints otherwise."""
    if '#' in spec or 'z' in spec or (has_zero_flag(spec) and grouped(spec)) or zero_flag_pads_blanks(spec):
        return False
    last = spec[-1:]
    kind = last if last.isalpha() or last == '%' else ''
    if kind in ('E', 'G', 'F') and format(x, spec) != format(x, spec[:-1] + kind.lower()):
        return False
    if kind == '' and spec and ('.' in spec or '+' in spec or grouped(spec)):
        # The empty type with a precision, "+" or a grouping prints as 'g'
        # with 12 digits by default.
        g_spec = spec + 'g' if '.' in spec else spec + '.12g'
        if format(x, spec) != format(x, g_spec):
            return False
    return True


def int_rows():
    for n, spec in itertools.product(INTS, INT_SPECS):
        if (has_zero_flag(spec) and grouped(spec)) or zero_flag_pads_blanks(spec):
            continue
        if spec.endswith('n') and grouped(spec):
            continue
        try:
            text = format(n, spec)
        except ValueError:
            continue
        yield ('Int', str(n), spec, text)
    for n, spec in itertools.product(INTS, INT_FLOAT_SPECS):
        if part_agrees(float(n), spec):
            yield ('Int', str(n), spec, format(n, spec))
    for b, spec in itertools.product([True, False], ['d', 'x', '5', '.2f', '+']):
        yield ('Bool', str(b), spec, format(b, spec))


def float_rows():
    for x, spec in itertools.product(FLOATS, FLOAT_SPECS):
        if part_agrees(x, spec):
            yield ('Float', repr(x), spec, format(x, spec))


def round_half_even(q):
    floor = q.numerator // q.denominator
    rest = q - floor
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and floor % 2 == 1):
        return floor + 1
    return floor


def exact_fixed(q, places):
    rounded = round_half_even(q * 10**places)
    negative = rounded < 0 or (rounded == 0 and q < 0)
    digits = str(abs(rounded)).rjust(places + 1, '0')
    whole, decimals = digits[:len(digits) - places], digits[len(digits) - places:]
    return ('-' if negative else '') + whole + ('.' + decimals if places else '')


def fraction_rows():
    for q in FRACTIONS:
        text = f'{q.numerator}/{q.denominator}'
        for places in (0, 1, 2, 3, 5, 12, 30):
            yield ('Fraction', text, f'.{places}f', exact_fixed(q, places))
        yield ('Fraction', text, '.+4f', exact_fixed(q, 4))
        for spec in ('.3e', 'g', '.10g', '10.2f', '+.2f', '%', ',.1f'):
            if part_agrees(float(q), spec):
                yield ('Fraction', text, spec, format(float(q), spec))


def complex_rows():
    for z, spec in itertools.product([1 + 2j, 1 - 2j, -0.5 + 0j, complex(1e20, -1e-20)],
                                     ['.1f', '.3e', 'g', '+.2f', '.10g']):
        re_text = format(z.real, spec)
        im_text = format(z.imag, spec)
        joined = re_text + (im_text if im_text.startswith('-') else '+' + im_text) + 'j'
        yield ('Complex', f'{z.real!r},{z.imag!r}', spec, joined)


def main():
    print('// Generated by gen_format_table.py with CPython ' + sys.version.split()[0] + '; do not edit.')
    rows = itertools.chain(int_rows(), float_rows(), fraction_rows(), complex_rows())
    for kind, value, spec, text in rows:
        print(f'{{FormatKind::{kind}, {cxx(value)}, {cxx(spec)}, {cxx(text)}}},')


if __name__ == '__main__':
    main()
