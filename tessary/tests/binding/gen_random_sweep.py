"""Writes random_sweep_cases.inc: for every capability of the pack, requests
with inputs drawn at random at ordinary magnitudes (numbers between 1e-12
and 1e12, whole numbers up to 2^53) and the answers the mathematics gives
them, worked out here with mpmath, sympy and Fractions.

This script does not restate the procedures: each answer comes from the
definition of what is asked (the roots of a polynomial from mpmath's
polyroots, a triangle's angles from its sides by the law of cosines, a
rounding from the exact decimal), computed with 60 working digits and
written with 30 significant digits. An input is read as the decimal text it
is sent as, the way the program reads what a user types.

Each expected number carries its own tolerance: 1e-9 of its size, or of the
size of the whole it belongs to (the point for a coordinate, the modulus for
a part of a complex number, the hypotenuse for a leg), plus half a unit of
the last place where the capability rounds its answer by definition.

Run: python3 tessary/tests/binding/gen_random_sweep.py
Environment: SWEEP_TABLE_SEED (default 33), SWEEP_TABLE_CASES (cases per
capability, default 40). The seed used is printed.
"""
import json
import math
import os
import random
import sys
from fractions import Fraction

import mpmath as mp
import sympy

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "random_sweep_cases.inc")
mp.mp.dps = 60
REL = mp.mpf("1e-9")


# ---------------------------------------------------------------------------
# Drawing inputs


class Draw:
    """Numbers at ordinary magnitudes: whole numbers, short decimals and full
    doubles anywhere from 1e-12 to 1e12, each with a random sign unless
    asked for positive."""

    def __init__(self, rng):
        self.rng = rng

    def magnitude(self):
        u = self.rng.random()
        if u < 0.3:
            return float(self.rng.randint(1, 20))
        if u < 0.6:
            digits = self.rng.randint(1, 4)
            x = 10 ** self.rng.uniform(-2, 4)
            return float(f"{x:.{digits}g}")
        return 10 ** self.rng.uniform(-12, 12)

    def pos(self):
        return self.magnitude()

    def num(self, zero=0.05):
        if self.rng.random() < zero:
            return 0.0
        return self.magnitude() * self.rng.choice((-1, 1))

    def nonzero(self):
        return self.magnitude() * self.rng.choice((-1, 1))

    def whole(self, lo, hi):
        return self.rng.randint(lo, hi)

    def big_whole(self):
        """A whole number up to 2^53 in size, small ones more often."""
        u = self.rng.random()
        if u < 0.5:
            n = self.rng.randint(1, 100)
        elif u < 0.8:
            n = self.rng.randint(1, 10**6)
        else:
            n = self.rng.randint(1, 2**53)
        return n * self.rng.choice((-1, 1))

    def angle(self, lo, hi):
        """An angle strictly inside (lo, hi) degrees: whole, short decimal,
        or within 1e-12..1 of either end."""
        u = self.rng.random()
        if u < 0.35:
            if hi - lo > 2:
                return float(self.rng.randint(int(lo) + 1, int(math.ceil(hi)) - 1))
        if u < 0.7:
            x = float(f"{self.rng.uniform(lo, hi):.{self.rng.randint(2, 6)}g}")
            return x if lo < x < hi else self.angle(lo, hi)
        gap = 10 ** self.rng.uniform(-12, 0) * (hi - lo) / 2
        x = lo + gap if self.rng.random() < 0.5 else hi - gap
        return x if lo < x < hi else self.angle(lo, hi)

    def choice(self, items):
        return self.rng.choice(items)


# The capabilities that read a number as the decimal it is written as; the
# others compute on its double.
DECIMAL = {"binomial_coefficient_term", "complex_arithmetic", "composite_function_value", "cubic_roots",
           "de_moivre_power", "deg_to_rad", "domain_sqrt_over_linear", "evaluate_function", "linear_system_3x3",
           "piecewise_evaluate", "polynomial_long_division", "quartic_roots", "radical_equation",
           "rational_equation", "round_decimal_places", "round_significant_figures", "scientific_notation",
           "synthetic_division", "unit_rate_compare"}
decimal_inputs = False


def mpf(x):
    """The value of an input as the capability reads it: the decimal text it
    is sent as, or the double that text rounds to."""
    if isinstance(x, (str, int)):
        return mp.mpf(x)
    return mp.mpf(repr(float(x))) if decimal_inputs else mp.mpf(float(x))


def frac(x):
    if isinstance(x, int):
        return Fraction(x)
    return Fraction(repr(float(x))) if decimal_inputs else Fraction(float(x))


# ---------------------------------------------------------------------------
# Expected outputs


class Refused(Exception):
    """The request must be refused in words (INVALID_INPUT)."""


def num(v, scale=None, extra=0):
    """A number within 1e-9 of max(|v|, scale), plus `extra`."""
    v = mp.mpf(v)
    size = abs(v) if scale is None else max(abs(v), abs(mp.mpf(scale)))
    return ("num", v, REL * size + extra)


def turn(v, whole):
    """An angle, compared around the circle: 0 and a full turn are one."""
    v = mp.mpf(v)
    return ("turn", v, REL * max(abs(v), 1), whole)


def cx(z, scale=None):
    z = mp.mpc(z)
    size = abs(z) if scale is None else max(abs(z), abs(mp.mpf(scale)))
    return ("cx", z, REL * size)


def text(s):
    return ("text", s)


def lst(items):
    return ("list", items)


def root_entry(z, scale):
    """A root: a real number when its imaginary part is 0, else complex."""
    z = mp.mpc(z)
    if z.imag == 0:
        return num(z.real, scale)
    return cx(z, scale)


def deg(x):
    return x * 180 / mp.pi


def rad(x):
    return x * mp.pi / 180


def singular(v, size):
    """A condition "!= 0" of the pack fails within 1e-12 of 0, or of the
    size of its terms where they are below 1."""
    return abs(v) <= mp.mpf("1e-12") * min(1, size)


def check_finite(value):
    if not mp.isfinite(value) or abs(value) > mp.mpf("1.7976931348623157e308"):
        raise Refused()
    return value


# ---------------------------------------------------------------------------
# The capabilities: each draws its inputs and works out its answer.

CAPS = {}


def cap(fn):
    CAPS[fn.__name__] = fn
    return fn


def expect(inputs, work):
    try:
        return inputs, work()
    except Refused:
        return inputs, None


def sort_roots(roots):
    """Real roots ascending, then complex ones by real part and then by
    imaginary part from positive to negative."""
    real = sorted(r.real for r in roots if r.imag == 0)
    cplx = sorted((r for r in roots if r.imag != 0), key=lambda z: (mp.nint(z.real * 10**12), -z.imag))
    return [mp.mpc(r) for r in real] + cplx


def poly_roots(coefficients):
    """Every complex root of the polynomial, a real root with an imaginary
    part of exactly 0, and a root 0 exactly for each trailing zero."""
    cs = [mpf(c) for c in coefficients]
    zeros = 0
    while len(cs) > 1 and cs[-1] == 0:
        cs.pop()
        zeros += 1
    if len(cs) == 1:
        return [mp.mpc(0)] * zeros
    with mp.workdps(120):
        roots = mp.polyroots(cs, maxsteps=2000, extraprec=600)
    out = []
    size = max(abs(r) for r in roots)
    for r in roots:
        r = mp.mpc(r)
        if abs(r.imag) <= mp.mpf(10) ** -50 * max(abs(r), size * mp.mpf(10) ** -20):
            r = mp.mpc(r.real, 0)
        out.append(r)
    return out + [mp.mpc(0)] * zeros


@cap
def abs_linear_inequality(d):
    a, b, c = d.nonzero(), d.num(), d.pos() if d.rng.random() < 0.95 else -d.pos()
    rel = d.choice(["<", "<=", ">", ">="])

    def work():
        if c <= 0:
            raise Refused()
        A, B, C = mpf(a), mpf(b), mpf(c)
        p, q = (-C - B) / A, (C - B) / A
        lo, hi = min(p, q), max(p, q)
        return {"lower": num(lo), "upper": num(hi), "region": text("between" if rel in ("<", "<=") else "outside")}

    return expect({"a": a, "b": b, "c": c, "rel": rel}, work)


@cap
def factor_quadratic_integer(d):
    g = d.whole(1, 30) * d.choice((-1, 1))
    p, r = d.whole(1, 40), d.whole(1, 40)
    q, s = d.whole(-10**4, 10**4), d.whole(-10**4, 10**4)
    a, b, c = g * p * r, g * (p * s + q * r), g * q * s
    if d.rng.random() < 0.15:
        c += 1

    def work():
        x = sympy.Symbol("x")
        content, factors = sympy.factor_list(a * x**2 + b * x + c)
        linear = [f for f, m in factors for _ in range(m) if sympy.degree(f, x) == 1]
        if len(linear) != 2:
            raise Refused()
        lead = sympy.Integer(a)
        sign = 1 if a > 0 else -1
        g_ = sign * math.gcd(math.gcd(a, b), c)
        pairs = []
        for f in linear:
            m, n = sympy.Poly(f, x).all_coeffs()
            if m < 0:
                m, n = -m, -n
            pairs.append((int(m), int(n)))
        pairs.sort(key=lambda mn: Fraction(-mn[1], mn[0]))
        (P, Q), (R, S) = pairs
        assert g_ * P * R == lead
        return {k: num(v) for k, v in zip("gpqrs", (g_, P, Q, R, S))}

    return expect({"a": a, "b": b, "c": c}, work)


@cap
def partial_fractions_linear(d):
    p, q, r1, r2 = d.num(), d.num(), d.num(), d.num()

    def work():
        if r1 == r2:
            raise Refused()
        # p x + q = A (x - r2) + B (x - r1) for every x.
        A, B = mp.lu_solve(mp.matrix([[1, 1], [-mpf(r2), -mpf(r1)]]), mp.matrix([mpf(p), mpf(q)]))
        return {"A": num(A), "B": num(B)}

    return expect({"p": p, "q": q, "r1": r1, "r2": r2}, work)


def poly_text(cs):
    return ", ".join(repr(float(c)) if isinstance(c, float) else str(c) for c in cs)


def exact_poly(cs):
    x = sympy.Symbol("x")
    return sympy.Poly([sympy.Rational(str(frac(c))) for c in cs], x)


@cap
def polynomial_long_division(d):
    n = d.whole(1, 11)
    m = d.whole(2, min(n, 11) if n >= 2 else 2)
    dividend = [d.nonzero()] + [d.num() for _ in range(n - 1)]
    divisor = [d.nonzero()] + [d.num() for _ in range(m - 1)]

    def work():
        quotient, remainder = sympy.div(exact_poly(dividend), exact_poly(divisor))
        qs = [mp.mpf(sympy.Rational(c).p) / sympy.Rational(c).q for c in quotient.all_coeffs()]
        rs = [mp.mpf(sympy.Rational(c).p) / sympy.Rational(c).q for c in remainder.all_coeffs()]
        qscale = max(abs(v) for v in qs)
        rscale = max(abs(v) for v in rs)
        return {"quotient": lst([num(v, qscale) for v in qs]), "remainder": lst([num(v, rscale) for v in rs])}

    return expect({"dividend": poly_text(dividend), "divisor": poly_text(divisor)}, work)


@cap
def quadratic_inequality(d):
    a, b, c = d.nonzero(), d.num(), d.num()
    rel = d.choice(["<", "<=", ">", ">="])

    def work():
        A, B, C = mpf(a), mpf(b), mpf(c)
        if B * B - 4 * A * C <= 0:
            raise Refused()
        roots = sorted(r.real for r in poly_roots([a, b, c]))
        between = (rel in ("<", "<=")) == (a > 0)
        return {"r1": num(roots[0]), "r2": num(roots[1]), "region": text("between" if between else "outside")}

    return expect({"a": a, "b": b, "c": c, "rel": rel}, work)


@cap
def radical_equation(d):
    a, b, c, dd = d.nonzero(), d.num(), d.num(), d.num()

    def work():
        A, B, C, D = (sympy.Rational(str(frac(v))) for v in (a, b, c, dd))
        x = sympy.Symbol("x")
        squared = sympy.Poly(sympy.expand((C * x + D) ** 2 - (A * x + B)), x)
        if squared.is_zero or squared.degree() < 1:
            raise Refused()
        roots = [r for r in sympy.roots(squared, x).keys() if r.is_real]
        solutions, extraneous = [], []
        for r in roots:
            side = sympy.nsimplify(C * r + D)
            (solutions if side >= 0 else extraneous).append(mp.mpf(sympy.N(r, 70)))
        solutions.sort()
        extraneous.sort()
        return {"count": num(len(solutions)), "solutions": lst([num(v) for v in solutions]),
                "extraneous": lst([num(v) for v in extraneous])}

    return expect({"a": a, "b": b, "c": c, "d": dd}, work)


@cap
def rational_equation(d):
    a, b, c, dd = d.nonzero(), d.num(), d.nonzero(), d.num()

    def work():
        A, B, C, D = (frac(v) for v in (a, b, c, dd))
        if A == C:
            raise Refused()
        x = (C * B - A * D) / (A - C)
        if x == -B or x == -D:
            raise Refused()
        return {"x": num(mp.mpf(x.numerator) / x.denominator)}

    return expect({"a": a, "b": b, "c": c, "d": dd}, work)


@cap
def rational_roots(d):
    count = d.whole(1, 4)
    roots = [Fraction(d.whole(-30, 30), d.whole(1, 12)) for _ in range(count)]
    x = sympy.Symbol("x")
    poly = sympy.Integer(d.whole(1, 6)) * sympy.Mul(*[(r.denominator * x - r.numerator) for r in roots])
    if d.rng.random() < 0.5:
        poly = sympy.expand(poly * (x**2 + d.whole(1, 9)))
    cs = [int(v) for v in sympy.Poly(poly, x).all_coeffs()]
    if len(cs) > 9:
        cs = cs[:9]

    def work():
        # Coefficients are limited to 10^7 in size.
        if max(abs(c) for c in cs) > 10**7:
            raise Refused()
        p = sympy.Poly(cs, x)
        found = sorted({sympy.Rational(r) for r in sympy.roots(p, x, filter="Q").keys()})
        if not found:
            raise Refused()
        return {"count": num(len(found)), "roots": lst([num(mp.mpf(r.p) / r.q) for r in found]),
                "roots_exact": lst([text(str(r)) for r in found])}

    return expect({"coefficients": poly_text(cs)}, work)


@cap
def infinite_geometric_series(d):
    a = d.num()
    r = d.choice([d.rng.uniform(-1, 1), 1 - 10 ** d.rng.uniform(-12, 0), -1 + 10 ** d.rng.uniform(-12, 0),
                  10 ** d.rng.uniform(-12, 0)])

    def work():
        return {"sum": num(mpf(a) / (1 - mpf(r)))}

    return expect({"a": a, "r": r}, work)


@cap
def synthetic_division(d):
    n = d.whole(2, 11)
    cs = [d.nonzero()] + [d.num() for _ in range(n - 1)]
    r = d.num()

    def work():
        x = sympy.Symbol("x")
        quotient, remainder = sympy.div(exact_poly(cs), sympy.Poly(x - sympy.Rational(str(frac(r))), x))
        qs = [mp.mpf(sympy.Rational(c).p) / sympy.Rational(c).q for c in quotient.all_coeffs()]
        rem = sympy.Rational(remainder.as_expr())
        return {"quotient": lst([num(v, max(abs(u) for u in qs)) for v in qs]), "remainder": num(mp.mpf(rem.p) / rem.q)}

    return expect({"coefficients": poly_text(cs), "r": r}, work)


@cap
def linear_system_3x3(d):
    rows = [[d.num() for _ in range(4)] for _ in range(3)]

    def work():
        m = sympy.Matrix([[sympy.Rational(str(frac(v))) for v in row[:3]] for row in rows])
        rhs = sympy.Matrix([sympy.Rational(str(frac(row[3]))) for row in rows])
        if m.det() == 0:
            raise Refused()
        sol = m.LUsolve(rhs)
        return {k: num(mp.mpf(v.p) / v.q) for k, v in zip("xyz", sol)}

    text_ = "; ".join(" ".join(repr(v) for v in row) for row in rows)
    return expect({"augmented": text_}, work)


@cap
def fraction_arithmetic(d):
    a, b, c, dd = d.big_whole(), d.big_whole(), d.big_whole(), d.big_whole()
    op = d.choice(["+", "-", "*", "/"])

    def work():
        f1, f2 = Fraction(a, b), Fraction(c, dd)
        if op == "/" and f2 == 0:
            raise Refused()
        r = {"+": f1 + f2, "-": f1 - f2, "*": f1 * f2, "/": f1 / f2 if f2 else None}[op]
        return {"numerator": num(r.numerator), "denominator": num(r.denominator),
                "value": num(mp.mpf(r.numerator) / r.denominator)}

    return expect({"a": a, "b": b, "c": c, "d": dd, "op": op}, work)


@cap
def ratio_split(d):
    total = d.num()
    terms = [d.pos() for _ in range(d.whole(2, 3))]

    def work():
        s = sum(mpf(t) for t in terms)
        return {f"part{i + 1}": num(mpf(total) * mpf(t) / s) for i, t in enumerate(terms)}

    inputs = {"total": total, "a": terms[0], "b": terms[1]}
    if len(terms) == 3:
        inputs["c"] = terms[2]
    return expect(inputs, work)


def random_expression(d, depth=0):
    """An arithmetic text and its exact value (None once it divides by 0)."""
    if depth >= 3 or d.rng.random() < 0.3:
        if d.rng.random() < 0.6:
            n = d.whole(0, 99)
            return str(n), Fraction(n)
        x = d.rng.uniform(0, 100)
        t = f"{x:.{d.whole(1, 3)}f}"
        return t, Fraction(t)
    op = d.choice(["+", "-", "*", "/", "^"])
    lt, lv = random_expression(d, depth + 1)
    if op == "^":
        e = d.whole(0, 3)
        value = None if lv is None else lv**e
        return f"({lt})^{e}", value
    rt, rv = random_expression(d, depth + 1)
    if lv is None or rv is None:
        return f"({lt}) {op} ({rt})", None
    if op == "/" and rv == 0:
        return f"({lt}) / ({rt})", None
    value = {"+": lv + rv, "-": lv - rv, "*": lv * rv, "/": lv / rv if rv else None}[op]
    return f"({lt}) {op} ({rt})", value


@cap
def order_of_operations(d):
    while True:
        expression, value = random_expression(d)
        if len(expression) <= 200:
            break

    def work():
        if value is None:
            raise Refused()
        return {"value": num(mp.mpf(value.numerator) / value.denominator), "numerator": num(value.numerator),
                "denominator": num(value.denominator)}

    return expect({"expression": expression}, work)


@cap
def percent_change(d):
    old, new = d.pos() if d.rng.random() < 0.95 else -d.pos(), d.num()

    def work():
        if old <= 0:
            raise Refused()
        O, N = mpf(old), mpf(new)
        return {"percent_change": num(100 * (N - O) / O), "difference": num(N - O),
                "direction": text("increase" if N > O else "decrease" if N < O else "no change")}

    return expect({"old": old, "new": new}, work)


@cap
def percent_of_number(d):
    p, x = d.num(), d.num()
    return expect({"p": p, "x": x}, lambda: {"result": num(mpf(p) * mpf(x) / 100)})


def round_half_away(value, places):
    step = Fraction(10) ** -places
    q = abs(value) / step
    whole = int(q)
    if q - whole >= Fraction(1, 2):
        whole += 1
    return math.copysign(1, value) * whole * step if value else Fraction(0)


@cap
def round_decimal_places(d):
    x, n = d.num(), d.whole(-9, 12)

    def work():
        r = Fraction(round_half_away(frac(x), n))
        return {"rounded": num(mp.mpf(r.numerator) / r.denominator)}

    return expect({"x": x, "n": n}, work)


@cap
def round_significant_figures(d):
    x, n = d.nonzero(), d.whole(1, 15)

    def work():
        v = frac(x)
        e = math.floor(mp.log10(abs(mpf(x))))
        if Fraction(10) ** e > abs(v):
            e -= 1
        if Fraction(10) ** (e + 1) <= abs(v):
            e += 1
        r = Fraction(round_half_away(v, n - 1 - e))
        return {"rounded": num(mp.mpf(r.numerator) / r.denominator)}

    return expect({"x": x, "n": n}, work)


@cap
def scientific_notation(d):
    x = d.nonzero()

    def work():
        v = frac(x)
        e = math.floor(mp.log10(abs(mpf(x))))
        if Fraction(10) ** e > abs(v):
            e -= 1
        if Fraction(10) ** (e + 1) <= abs(v):
            e += 1
        m = v / Fraction(10) ** e
        return {"mantissa": num(mp.mpf(m.numerator) / m.denominator), "exponent": num(e)}

    return expect({"x": x}, work)


@cap
def proportion_solve(d):
    p, q, r = d.nonzero(), d.nonzero(), d.nonzero()
    position = d.choice(["first numerator", "first denominator", "second numerator", "second denominator"])

    def work():
        slots = [mpf(p), mpf(q), mpf(r)]
        k = ["first numerator", "first denominator", "second numerator", "second denominator"].index(position)
        slots.insert(k, None)
        n1, d1, n2, d2 = slots
        # n1 d2 = n2 d1, solved for the empty slot.
        x = {0: lambda: n2 * d1 / d2, 1: lambda: n1 * d2 / n2, 2: lambda: n1 * d2 / d1, 3: lambda: n2 * d1 / n1}[k]()
        return {"x": num(x)}

    return expect({"p": p, "q": q, "r": r, "position": position}, work)


@cap
def unit_rate_compare(d):
    n1, c1 = d.pos(), d.pos()
    inputs = {"n1": n1, "c1": c1}
    two = d.rng.random() < 0.8
    if two:
        inputs["n2"], inputs["c2"] = d.pos(), d.pos()

    def work():
        out = {"unit_rate_1": num(mpf(c1) / mpf(n1))}
        if two:
            r1, r2 = frac(c1) / frac(n1), frac(inputs["c2"]) / frac(inputs["n2"])
            out["unit_rate_2"] = num(mpf(inputs["c2"]) / mpf(inputs["n2"]))
            out["better"] = text("first" if r1 < r2 else "second" if r2 < r1 else "equal")
        return out

    return expect(inputs, work)


@cap
def what_percent(d):
    part, whole = d.num(), d.nonzero()
    return expect({"part": part, "whole": whole}, lambda: {"percent": num(100 * mpf(part) / mpf(whole))})


@cap
def percent_of_what(d):
    part, p = d.num(), d.nonzero()
    return expect({"part": part, "p": p}, lambda: {"whole": num(100 * mpf(part) / mpf(p))})


@cap
def complex_arithmetic(d):
    a, b, c, dd = d.num(), d.num(), d.num(), d.num()
    op = d.choice(["+", "-", "*", "/"])

    def work():
        z1, z2 = mp.mpc(mpf(a), mpf(b)), mp.mpc(mpf(c), mpf(dd))
        if op == "/" and z2 == 0:
            raise Refused()
        z = {"+": lambda: z1 + z2, "-": lambda: z1 - z2, "*": lambda: z1 * z2, "/": lambda: z1 / z2}[op]()
        return {"re": num(z.real, abs(z)), "im": num(z.imag, abs(z))}

    return expect({"a": a, "b": b, "c": c, "d": dd, "op": op}, work)


def argument_deg(z):
    """The argument in degrees in (-180, 180]."""
    t = deg(mp.atan2(z.imag, z.real))
    return 180 * mp.sign(t) if abs(t) == 180 else t


@cap
def complex_modulus_argument(d):
    a, b = d.num(), d.num()

    def work():
        z = mp.mpc(mpf(a), mpf(b))
        if z == 0:
            raise Refused()
        t = mp.atan2(z.imag, z.real)
        return {"modulus": num(abs(z)), "argument_deg": turn(deg(t), 360), "argument_rad": turn(t, 2 * mp.pi)}

    return expect({"a": a, "b": b}, work)


@cap
def de_moivre_power(d):
    a, b, n = d.num(), d.num(), d.whole(-40, 40)

    def work():
        z = mp.mpc(mpf(a), mpf(b))
        if z == 0 and n <= 0:
            raise Refused()
        w = z**n
        check_finite(abs(w))
        if w != 0 and abs(w) < mp.mpf("2.2250738585072014e-308"):
            raise Refused()
        out = {"re": num(w.real, abs(w)), "im": num(w.imag, abs(w)), "modulus": num(abs(w))}
        if w != 0:
            # The argument of the exact power: n times the argument, brought
            # into (-180, 180].
            t = n * deg(mp.atan2(z.imag, z.real))
            t = t - 360 * mp.ceil((t - 180) / 360)
            out["argument_deg"] = turn(t, 360)
        return out

    return expect({"a": a, "b": b, "n": n}, work)


@cap
def complex_product_modulus(d):
    a, b, c, dd = d.num(), d.num(), d.num(), d.num()
    return expect({"a": a, "b": b, "c": c, "d": dd},
                  lambda: {"modulus": num(abs(mp.mpc(mpf(a), mpf(b)) * mp.mpc(mpf(c), mpf(dd))))})


@cap
def complex_nth_roots(d):
    a, b, n = d.num(), d.num(), d.whole(2, 12)

    def work():
        w = mp.mpc(mpf(a), mpf(b))
        if w == 0:
            raise Refused()
        r = abs(w) ** (mp.mpf(1) / n)
        t = mp.atan2(w.imag, w.real)
        if t < 0:
            t += 2 * mp.pi
        roots = [r * mp.expj((t + 2 * mp.pi * k) / n) for k in range(n)]

        # Listed by argument in [0, 360), one within 1e-9 degree of 360
        # counting as 0.
        def argument(z):
            a = deg(mp.atan2(z.imag, z.real)) % 360
            return 0 if a > 360 - mp.mpf("1e-9") else a

        roots.sort(key=argument)
        # Each part is given to 12 significant digits.
        return {"modulus": num(r), "count": num(n),
                "roots": lst([cx(z, r * (1 + mp.mpf("0.01"))) for z in roots])}

    return expect({"a": a, "b": b, "n": n}, work)


@cap
def circle_from_general_form(d):
    D, E, F = d.num(), d.num(), d.num()

    def work():
        h, k = -mpf(D) / 2, -mpf(E) / 2
        r2 = h * h + k * k - mpf(F)
        if r2 <= 0:
            raise Refused()
        return {"h": num(h), "k": num(k), "r": num(mp.sqrt(r2))}

    return expect({"D": D, "E": E, "F": F}, work)


@cap
def distance_between_points(d):
    x1, y1, x2, y2 = d.num(), d.num(), d.num(), d.num()
    return expect({"x1": x1, "y1": y1, "x2": x2, "y2": y2},
                  lambda: {"d": num(mp.hypot(mpf(x2) - mpf(x1), mpf(y2) - mpf(y1)))})


@cap
def counting_choices(d):
    n = d.whole(0, 170)
    k = d.whole(0, n)
    return expect({"n": n, "k": k}, lambda: {"combinations": num(math.comb(n, k)), "permutations": num(math.perm(n, k))})


@cap
def compound_interest(d):
    P, n, t = d.pos(), d.pos(), d.pos() if d.rng.random() < 0.9 else 0.0
    r = d.num()

    def work():
        base = 1 + mpf(r) / mpf(n)
        if base <= 0:
            raise Refused()
        A = mpf(P) * base ** (mpf(n) * mpf(t))
        check_finite(A)
        if A < mp.mpf("2.2250738585072014e-308"):
            raise Refused()
        return {"A": num(A), "interest": num(A - mpf(P))}

    return expect({"P": P, "r": r, "n": n, "t": t}, work)


@cap
def doubling_time(d):
    k = d.pos()
    return expect({"k": k}, lambda: {"td": num(mp.log(2) / mpf(k))})


@cap
def half_life_remaining(d):
    n0, T, t = d.pos(), d.pos(), d.pos()

    def work():
        f = mp.mpf(2) ** (-mpf(t) / mpf(T))
        if min(f, n0 * f) < mp.mpf("2.2250738585072014e-308"):
            raise Refused()
        return {"remaining": num(mpf(n0) * f), "fraction": num(f)}

    return expect({"n0": n0, "half_life": T, "t": t}, work)


@cap
def continuous_growth(d):
    n0, k, t = d.num(), d.num(), d.pos()

    def work():
        kt = mpf(k) * mpf(t)
        if abs(kt) > 700:
            raise Refused()
        return {"amount": num(mpf(n0) * mp.exp(kt))}

    return expect({"n0": n0, "k": k, "t": t}, work)


@cap
def doubling_time_percent(d):
    r = d.pos()
    return expect({"r": r}, lambda: {"doubling_time": num(mp.log(2) / mp.log(1 + mpf(r) / 100)),
                                     "rule_of_70_estimate": num(70 / mpf(r))})


# A condition "b != 1" of the pack holds beyond 1e-12 of 1.
def positive_base(d):
    return d.choice([d.pos(), 2.0, 10.0, float(d.whole(2, 20)), 1 + d.rng.choice((-1, 1)) * 10 ** d.rng.uniform(-11, -1)])


@cap
def log_evaluate(d):
    b, x = positive_base(d), d.pos()

    def work():
        if b == 1:
            raise Refused()
        return {"value": num(mp.log(mpf(x)) / mp.log(mpf(b)), 1e-300)}

    return expect({"b": b, "x": x}, work)


@cap
def exponential_equation_general(d):
    a, b, c, dd, k = d.nonzero(), positive_base(d), d.nonzero(), d.num(), d.nonzero()
    if d.rng.random() < 0.8 and (a > 0) != (k > 0):
        k = -k

    def work():
        if b == 1 or k / a <= 0:
            raise Refused()
        x = (mp.log(mpf(k) / mpf(a)) / mp.log(mpf(b)) - mpf(dd)) / mpf(c)
        return {"x": num(x)}

    return expect({"a": a, "b": b, "c": c, "d": dd, "k": k}, work)


@cap
def log_laws_combine(d):
    u, v, p, q = d.num(), d.num(), d.num(), d.num()
    return expect({"u": u, "v": v, "p": p, "q": q}, lambda: {"value": num(mpf(p) * mpf(u) + mpf(q) * mpf(v))})


@cap
def log_equation_linear_argument(d):
    b, c, dd = positive_base(d), d.nonzero(), d.num()
    k = d.num()

    def work():
        if b == 1:
            raise Refused()
        x = check_finite((mpf(b) ** mpf(k) - mpf(dd)) / mpf(c))
        if x != 0 and abs(x) < mp.mpf("2.2250738585072014e-308"):
            raise Refused()
        return {"x": num(x)}

    return expect({"b": b, "c": c, "d": dd, "k": k}, work)


@cap
def exponential_equation(d):
    a, b, c = d.nonzero(), positive_base(d), d.nonzero()
    if d.rng.random() < 0.85 and (a > 0) != (c > 0):
        c = -c

    def work():
        if b == 1 or c / a <= 0:
            raise Refused()
        return {"x": num(mp.log(mpf(c) / mpf(a)) / mp.log(mpf(b)))}

    return expect({"a": a, "b": b, "c": c}, work)


@cap
def factor_monic_quadratic(d):
    p, q = d.num(), d.num()
    b, c = p + q, p * q
    if d.rng.random() < 0.5:
        b, c = d.num(), d.num()

    def work():
        roots = poly_roots([1, -b, c])
        if any(r.imag != 0 for r in roots):
            raise Refused()
        lo, hi = sorted(r.real for r in roots)
        return {"p": num(lo), "q": num(hi)}

    return expect({"b": b, "c": c}, work)


@cap
def average_rate_of_change_definition(d):
    a, b, fa, fb = d.num(), d.num(), d.num(), d.num()

    def work():
        if a == b:
            raise Refused()
        return {"rate": num((mpf(fb) - mpf(fa)) / (mpf(b) - mpf(a)))}

    return expect({"a": a, "b": b, "fa": fa, "fb": fb}, work)


@cap
def compose_linear_functions(d):
    a, b, c, dd = d.num(), d.num(), d.num(), d.num()
    return expect({"a": a, "b": b, "c": c, "d": dd},
                  lambda: {"m": num(mpf(a) * mpf(c)), "k": num(mpf(a) * mpf(dd) + mpf(b))})


@cap
def distance_point_to_line(d):
    x0, y0, a, b, c = d.num(), d.num(), d.num(), d.num(), d.num()

    def work():
        if a == 0 and b == 0:
            raise Refused()
        return {"distance": num(abs(mpf(a) * mpf(x0) + mpf(b) * mpf(y0) + mpf(c)) / mp.hypot(mpf(a), mpf(b)))}

    return expect({"x0": x0, "y0": y0, "a": a, "b": b, "c": c}, work)


@cap
def domain_sqrt_over_linear(d):
    a, b, c, dd = d.nonzero(), d.num(), d.num(), d.num()
    inside = d.choice([True, False])

    def work():
        if c == 0 and dd == 0:
            raise Refused()
        boundary = -frac(b) / frac(a)
        side = (">" if a > 0 else "<") if inside else (">=" if a > 0 else "<=")
        out = {"boundary": num(mp.mpf(boundary.numerator) / boundary.denominator), "side": text(side)}
        if not inside and c != 0:
            excluded = -frac(dd) / frac(c)
            holds = excluded > boundary if a > 0 else excluded < boundary
            if holds:
                out["excluded"] = num(mp.mpf(excluded.numerator) / excluded.denominator)
        return out

    return expect({"a": a, "b": b, "c": c, "d": dd, "root_in_denominator": inside}, work)


def random_polynomial_text(d, top=4):
    """A polynomial in x as typed ("3x^2 - 0.5x + 2") and its coefficients, of
    degree at most `top`."""
    degree = d.whole(0, top)
    cs = []
    parts = []
    for power in range(degree, -1, -1):
        c = d.whole(-9, 9) if d.rng.random() < 0.7 else float(f"{d.rng.uniform(-10, 10):.2f}")
        if c == 0:
            continue
        cs.append((power, frac(c)))
        body = f"{abs(c)!s}" if power == 0 or abs(c) != 1 else ""
        term = body + ("x" if power >= 1 else "") + (f"^{power}" if power >= 2 else "")
        sign = "-" if c < 0 else "+"
        parts.append((sign, term))
    if not parts:
        return "1", [(0, Fraction(1))]
    head = ("-" if parts[0][0] == "-" else "") + parts[0][1]
    return " ".join([head] + [f"{s} {t}" for s, t in parts[1:]]), cs


def poly_value(cs, x):
    return sum((c * x**p for p, c in cs), Fraction(0))


@cap
def evaluate_function(d):
    expression, cs = random_polynomial_text(d)
    x = d.num()

    def work():
        v = poly_value(cs, frac(x))
        return {"value": num(mp.mpf(v.numerator) / v.denominator)}

    return expect({"expression": expression, "x": x}, work)


@cap
def piecewise_evaluate(d):
    e1, c1 = random_polynomial_text(d)
    e2, c2 = random_polynomial_text(d)
    c, x = d.num(), d.num()
    if d.rng.random() < 0.2:
        x = c
    rel = d.choice(["<", "<="])

    def work():
        left = frac(x) < frac(c) if rel == "<" else frac(x) <= frac(c)
        v = poly_value(c1 if left else c2, frac(x))
        return {"value": num(mp.mpf(v.numerator) / v.denominator), "piece": num(1 if left else 2)}

    return expect({"e1": e1, "left_rel": rel, "c": c, "e2": e2, "x": x}, work)


@cap
def graph_transformation_point(d):
    x0, y0, A, B, h, k = d.num(), d.num(), d.nonzero(), d.nonzero(), d.num(), d.num()
    return expect({"x0": x0, "y0": y0, "A": A, "B": B, "h": h, "k": k},
                  lambda: {"x_new": num(mpf(x0) / mpf(B) + mpf(h)), "y_new": num(mpf(A) * mpf(y0) + mpf(k))})


@cap
def line_intercepts(d):
    a, b, c = d.nonzero(), d.nonzero(), d.num()
    return expect({"a": a, "b": b, "c": c}, lambda: {"x_intercept": num(mpf(c) / mpf(a)),
                                                     "y_intercept": num(mpf(c) / mpf(b)),
                                                     "slope": num(-mpf(a) / mpf(b))})


@cap
def inverse_linear_function(d):
    a, b = d.nonzero(), d.num()
    inputs = {"a": a, "b": b}
    if d.rng.random() < 0.7:
        inputs["y"] = d.num()

    def work():
        out = {"inv_slope": num(1 / mpf(a)), "inv_intercept": num(-mpf(b) / mpf(a))}
        if "y" in inputs:
            out["value"] = num((mpf(inputs["y"]) - mpf(b)) / mpf(a))
        return out

    return expect(inputs, work)


@cap
def composite_function_value(d):
    # Exact values are limited to 400 digits: the composition of two
    # quadratics at a full double keeps within them.
    f, cf = random_polynomial_text(d, 2)
    g, cg = random_polynomial_text(d, 2)
    x = d.num()
    order = d.choice(["f(g(x))", "g(f(x))"])

    def work():
        first, second = (cg, cf) if order == "f(g(x))" else (cf, cg)
        inner = poly_value(first, frac(x))
        value = poly_value(second, inner)
        return {"inner": num(mp.mpf(inner.numerator) / inner.denominator),
                "value": num(mp.mpf(value.numerator) / value.denominator)}

    return expect({"f": f, "g": g, "x": x, "order": order}, work)


@cap
def linear_inequality(d):
    a, b, c = d.nonzero(), d.num(), d.num()
    return expect({"a": a, "b": b, "c": c},
                  lambda: {"boundary": num((mpf(c) - mpf(b)) / mpf(a)), "direction": num(1 if a > 0 else -1)})


@cap
def abs_value_inequality_upper_bound(d):
    h, k = d.num(), d.pos()
    return expect({"h": h, "k": k}, lambda: {"lower": num(mpf(h) - mpf(k)), "upper": num(mpf(h) + mpf(k))})


@cap
def abs_value_inequality_lower_bound(d):
    h, k = d.num(), d.pos()
    return expect({"h": h, "k": k}, lambda: {"left": num(mpf(h) - mpf(k)), "right": num(mpf(h) + mpf(k))})


@cap
def linear_equation_root(d):
    a, b, c = d.nonzero(), d.num(), d.num()
    return expect({"a": a, "b": b, "c": c}, lambda: {"x": num((mpf(c) - mpf(b)) / mpf(a))})


@cap
def average_rate_of_change_linear(d):
    m, b, x1, x2 = d.num(), d.num(), d.num(), d.num()

    def work():
        if x1 == x2:
            raise Refused()
        return {"rate": num(mpf(m))}

    return expect({"m": m, "b": b, "x1": x1, "x2": x2}, work)


@cap
def line_through_two_points(d):
    x1, y1, x2, y2 = d.num(), d.num(), d.num(), d.num()

    def work():
        if x1 == x2:
            raise Refused()
        m = (mpf(y2) - mpf(y1)) / (mpf(x2) - mpf(x1))
        return {"m": num(m), "b": num(mpf(y1) - m * mpf(x1))}

    return expect({"x1": x1, "y1": y1, "x2": x2, "y2": y2}, work)


@cap
def perpendicular_lines_slope_product(d):
    m1 = d.nonzero()
    return expect({"m1": m1}, lambda: {"m2": num(-1 / mpf(m1))})


@cap
def convert_to_slope_intercept(d):
    A, B, C = d.num(), d.nonzero(), d.num()
    return expect({"A": A, "B": B, "C": C}, lambda: {"m": num(-mpf(A) / mpf(B)), "b": num(mpf(C) / mpf(B))})


@cap
def logarithmic_equation(d):
    b = positive_base(d)
    c = d.num() if d.rng.random() < 0.5 else d.rng.uniform(-300, 300)

    def work():
        if b == 1:
            raise Refused()
        x = mpf(b) ** mpf(c)
        check_finite(x)
        if x < mp.mpf("2.2250738585072014e-308"):
            raise Refused()
        return {"x": num(x)}

    return expect({"b": b, "c": c}, work)


@cap
def matrix_2x2_inverse(d):
    a, b, c, dd = d.num(), d.num(), d.num(), d.num()

    def work():
        det = mpf(a) * mpf(dd) - mpf(b) * mpf(c)
        if singular(float(a) * float(dd) - float(b) * float(c), abs(mpf(a) * mpf(dd)) + abs(mpf(b) * mpf(c))):
            raise Refused()
        m = mp.matrix([[mpf(a), mpf(b)], [mpf(c), mpf(dd)]]) ** -1
        scale = max(abs(m[i, j]) for i in range(2) for j in range(2))
        return {"p": num(m[0, 0], scale), "q": num(m[0, 1], scale), "r": num(m[1, 0], scale), "s": num(m[1, 1], scale)}

    return expect({"a": a, "b": b, "c": c, "d": dd}, work)


@cap
def determinant_2x2_formula(d):
    a, b, c, dd = d.num(), d.num(), d.num(), d.num()
    return expect({"a": a, "b": b, "c": c, "d": dd}, lambda: {"det": num(mpf(a) * mpf(dd) - mpf(b) * mpf(c))})


@cap
def matrix_scalar_multiple_definition(d):
    k, a, b, c, dd = d.num(), d.num(), d.num(), d.num(), d.num()
    return expect({"k": k, "a": a, "b": b, "c": c, "d": dd},
                  lambda: {f"e{i}": num(mpf(k) * mpf(v)) for i, v in zip(("11", "12", "21", "22"), (a, b, c, dd))})


@cap
def absolute_value_equation(d):
    a, b, c = d.nonzero(), d.num(), d.pos()
    return expect({"a": a, "b": b, "c": c}, lambda: {"x1": num((-mpf(c) - mpf(b)) / mpf(a)),
                                                     "x2": num((mpf(c) - mpf(b)) / mpf(a))})


@cap
def quadratic_discriminant(d):
    a, b, c = d.nonzero(), d.num(), d.num()

    def work():
        D = mpf(b) ** 2 - 4 * mpf(a) * mpf(c)
        nature = "two distinct real roots" if D > 0 else "one repeated real root" if D == 0 else \
            "two complex conjugate roots"
        return {"discriminant": num(D), "nature": text(nature)}

    return expect({"a": a, "b": b, "c": c}, work)


def polynomial_case(d, degree):
    letters = "abcde"[: degree + 1]
    cs = [d.nonzero()] + [d.num() for _ in range(degree)]

    def work():
        roots = sort_roots(poly_roots(cs))
        scale = max(abs(r) for r in roots)
        out = {}
        for i, r in enumerate(roots):
            out[f"x{i + 1}"] = root_entry(r, scale * mp.mpf("1e-3") if r.imag != 0 else None)
        return out

    return expect(dict(zip(letters, cs)), work)


@cap
def quadratic_roots(d):
    inputs, expected = polynomial_case(d, 2)
    if expected is not None:
        a, b, c = (mpf(inputs[k]) for k in "abc")
        expected["discriminant"] = num(b * b - 4 * a * c)
    return inputs, expected


@cap
def cubic_roots(d):
    return polynomial_case(d, 3)


@cap
def quartic_roots(d):
    return polynomial_case(d, 4)


@cap
def binomial_product(d):
    a, b = d.num(), d.num()
    return expect({"a": a, "b": b}, lambda: {"B": num(mpf(a) + mpf(b)), "C": num(mpf(a) * mpf(b))})


@cap
def binomial_coefficient_term(d):
    a, b, n = d.num(), d.num(), d.whole(0, 60)
    k = d.whole(0, n + 2)

    def work():
        if k > n:
            return {"coefficient": num(0), "binomial": num(0)}
        binom = math.comb(n, k)
        coefficient = binom * mpf(a) ** k * mpf(b) ** (n - k)
        check_finite(coefficient)
        if coefficient != 0 and abs(coefficient) < mp.mpf("2.2250738585072014e-308"):
            raise Refused()
        return {"coefficient": num(coefficient), "binomial": num(binom)}

    return expect({"a": a, "b": b, "n": n, "k": k}, work)


def vector_text(vs):
    return ", ".join(repr(v) for v in vs)


@cap
def vector_dot_angle(d):
    n = d.whole(2, 3)
    u = [d.num() for _ in range(n)]
    v = [d.num() for _ in range(n)]

    def work():
        U, V = [mpf(x) for x in u], [mpf(x) for x in v]
        dot = sum(x * y for x, y in zip(U, V))
        mu, mv = mp.sqrt(sum(x * x for x in U)), mp.sqrt(sum(y * y for y in V))
        if mu == 0 or mv == 0:
            raise Refused()
        if n == 2:
            cross = abs(U[0] * V[1] - U[1] * V[0])
        else:
            cross = mp.norm(mp.matrix([U[1] * V[2] - U[2] * V[1], U[2] * V[0] - U[0] * V[2], U[0] * V[1] - U[1] * V[0]]))
        return {"dot": num(dot, mu * mv), "mag_u": num(mu), "mag_v": num(mv), "angle_deg": num(deg(mp.atan2(cross, dot)))}

    return expect({"u": vector_text(u), "v": vector_text(v)}, work)


@cap
def ellipse_parameters(d):
    h, k, A, B = d.num(), d.num(), d.pos(), d.pos()

    def work():
        if A == B:
            raise Refused()
        big, small = max(mpf(A), mpf(B)), min(mpf(A), mpf(B))
        a, b, c = mp.sqrt(big), mp.sqrt(small), mp.sqrt(big - small)
        horizontal = A > B
        H, K = mpf(h), mpf(k)
        f1 = (H - c, K) if horizontal else (H, K - c)
        f2 = (H + c, K) if horizontal else (H, K + c)
        return {"a": num(a), "b": num(b), "c": num(c), "eccentricity": num(c / a),
                "f1x": num(f1[0]), "f1y": num(f1[1]), "f2x": num(f2[0]), "f2y": num(f2[1]),
                "orientation": text("horizontal" if horizontal else "vertical")}

    return expect({"h": h, "k": k, "A": A, "B": B}, work)


@cap
def hyperbola_parameters(d):
    h, k, A, B = d.num(), d.num(), d.pos(), d.pos()
    orientation = d.choice(["horizontal", "vertical"])

    def work():
        a, b, c = mp.sqrt(mpf(A)), mp.sqrt(mpf(B)), mp.sqrt(mpf(A) + mpf(B))
        H, K = mpf(h), mpf(k)
        horizontal = orientation == "horizontal"
        f1 = (H - c, K) if horizontal else (H, K - c)
        f2 = (H + c, K) if horizontal else (H, K + c)
        return {"a": num(a), "b": num(b), "c": num(c), "eccentricity": num(c / a),
                "asymptote_slope": num(b / a if horizontal else a / b),
                "f1x": num(f1[0]), "f1y": num(f1[1]), "f2x": num(f2[0]), "f2y": num(f2[1])}

    return expect({"h": h, "k": k, "A": A, "B": B, "orientation": orientation}, work)


@cap
def parabola_focus_directrix(d):
    orientation = d.choice(["horizontal", "vertical"])
    m, h, k = d.nonzero(), d.num(), d.num()

    def work():
        p = mpf(m) / 4
        H, K = mpf(h), mpf(k)
        if orientation == "vertical":
            focus, directrix = (H, K + p), K - p
        else:
            focus, directrix = (H + p, K), H - p
        return {"p": num(p), "focus_x": num(focus[0]), "focus_y": num(focus[1]), "directrix": num(directrix),
                "vertex_x": num(H), "vertex_y": num(K)}

    return expect({"orientation": orientation, "m": m, "h": h, "k": k}, work)


def direction_deg(x, y):
    t = deg(mp.atan2(y, x))
    return t + 360 if t < 0 else t


@cap
def vector_magnitude_direction(d):
    x, y = d.num(), d.num()

    def work():
        if x == 0 and y == 0:
            raise Refused()
        return {"magnitude": num(mp.hypot(mpf(x), mpf(y))), "direction_deg": turn(direction_deg(mpf(x), mpf(y)), 360)}

    return expect({"x": x, "y": y}, work)


@cap
def polar_to_rectangular(d):
    r = d.num()
    unit = d.choice(["degrees", "radians"])
    theta = d.num() if d.rng.random() < 0.5 else (d.rng.uniform(-720, 720) if unit == "degrees" else d.rng.uniform(-7, 7))

    def work():
        t = rad(mpf(theta)) if unit == "degrees" else mpf(theta)
        x, y = mpf(r) * mp.cos(t), mpf(r) * mp.sin(t)
        return {"x": num(x, abs(mpf(r))), "y": num(y, abs(mpf(r)))}

    return expect({"r": r, "theta": theta, "unit": unit}, work)


@cap
def rectangular_to_polar(d):
    x, y = d.num(), d.num()

    def work():
        if x == 0 and y == 0:
            raise Refused()
        t = direction_deg(mpf(x), mpf(y))
        return {"r": num(mp.hypot(mpf(x), mpf(y))), "theta_deg": turn(t, 360), "theta_rad": turn(rad(t), 2 * mp.pi)}

    return expect({"x": x, "y": y}, work)


@cap
def vertex_form(d):
    a, b, c = d.nonzero(), d.num(), d.num()
    return expect({"a": a, "b": b, "c": c}, lambda: {"h": num(-mpf(b) / (2 * mpf(a))),
                                                     "k": num(mpf(c) - mpf(b) ** 2 / (4 * mpf(a)))})


@cap
def add_rational_expressions_same_denom(d):
    a1, b1, a2, b2 = d.num(), d.num(), d.num(), d.num()
    return expect({"a1": a1, "b1": b1, "a2": a2, "b2": b2},
                  lambda: {"p": num(mpf(a1) + mpf(a2)), "q": num(mpf(b1) + mpf(b2))})


@cap
def multiply_rational_expressions(d):
    a, b, c, dd = d.num(), d.num(), d.num(), d.num()
    return expect({"a": a, "b": b, "c": c, "d": dd},
                  lambda: {"n1": num(mpf(a) + mpf(c)), "n0": num(mpf(a) * mpf(c)),
                           "d1": num(mpf(b) + mpf(dd)), "d0": num(mpf(b) * mpf(dd))})


@cap
def rational_function_asymptotes(d):
    a, b, c, dd = d.num(), d.num(), d.nonzero(), d.num()

    def work():
        if singular(float(a) * float(dd) - float(b) * float(c), abs(mpf(a) * mpf(dd)) + abs(mpf(b) * mpf(c))):
            raise Refused()
        return {"vertical": num(-mpf(dd) / mpf(c)), "horizontal": num(mpf(a) / mpf(c))}

    return expect({"a": a, "b": b, "c": c, "d": dd}, work)


@cap
def perimeter_of_rectangle(d):
    l, w = d.pos(), d.pos()
    return expect({"l": l, "w": w}, lambda: {"P": num(2 * mpf(l) + 2 * mpf(w))})


@cap
def geometric_sequence(d):
    a1, n = d.nonzero(), d.whole(1, 200)
    r = d.choice([d.nonzero(), 1 + d.rng.choice((-1, 1)) * 10 ** d.rng.uniform(-11, -1), d.rng.uniform(-2, 2)])
    # The power r^(n - 1) is formed first: where it alone leaves the doubles
    # the answer is refused, whatever a1 makes of it.
    while abs(mpf(r)) ** (n - 1) > mp.mpf("1e300") or abs(mpf(r)) ** n > mp.mpf("1e300"):
        n = max(1, n // 2)

    def work():
        if r == 1 or r == 0:
            raise Refused()
        R = mpf(r)
        an = mpf(a1) * R ** (n - 1)
        sn = mpf(a1) * (1 - R**n) / (1 - R)
        for v in (an, sn):
            check_finite(v)
            if v != 0 and abs(v) < mp.mpf("2.2250738585072014e-308"):
                raise Refused()
        return {"an": num(an), "sn": num(sn)}

    return expect({"a1": a1, "r": r, "n": n}, work)


@cap
def arithmetic_sequence(d):
    a1, dd, n = d.num(), d.num(), d.whole(1, 10**6)
    return expect({"a1": a1, "d": dd, "n": n}, lambda: {"an": num(mpf(a1) + (n - 1) * mpf(dd)),
                                                        "sn": num(n * (2 * mpf(a1) + (n - 1) * mpf(dd)) / 2)})


@cap
def linear_system_2x2(d):
    a1, b1, c1, a2, b2, c2 = (d.num() for _ in range(6))

    def work():
        det = mpf(a1) * mpf(b2) - mpf(a2) * mpf(b1)
        if singular(float(a1) * float(b2) - float(a2) * float(b1), abs(mpf(a1) * mpf(b2)) + abs(mpf(a2) * mpf(b1))):
            raise Refused()
        x = (mpf(c1) * mpf(b2) - mpf(c2) * mpf(b1)) / det
        y = (mpf(a1) * mpf(c2) - mpf(a2) * mpf(c1)) / det
        return {"x": num(x), "y": num(y)}

    return expect({"a1": a1, "b1": b1, "c1": c1, "a2": a2, "b2": b2, "c2": c2}, work)


@cap
def midpoint_of_segment(d):
    x1, y1, x2, y2 = d.num(), d.num(), d.num(), d.num()
    return expect({"x1": x1, "y1": y1, "x2": x2, "y2": y2},
                  lambda: {"mx": num((mpf(x1) + mpf(x2)) / 2), "my": num((mpf(y1) + mpf(y2)) / 2)})


def triangle_sides(d):
    """Three sides of a triangle of any shape: from two sides and the angle
    between them, the third rounded to a double and kept only when the
    three still make a triangle."""
    while True:
        b, c = d.pos(), d.pos()
        A = d.angle(0, 180)
        a = float(mp.sqrt(mpf(b) ** 2 + mpf(c) ** 2 - 2 * mpf(b) * mpf(c) * mp.cos(rad(mpf(A)))))
        sides = [a, b, c]
        d.rng.shuffle(sides)
        x, y, z = sorted(sides)
        if x > 0 and x + y > z:
            return sides


def triangle_angles(a, b, c):
    """The angles opposite a, b and c in degrees, from the law of cosines."""
    A = deg(mp.acos((b * b + c * c - a * a) / (2 * b * c)))
    B = deg(mp.acos((a * a + c * c - b * b) / (2 * a * c)))
    return A, B, 180 - A - B


@cap
def heron_area(d):
    a, b, c = triangle_sides(d)

    def work():
        A, B, C = mpf(a), mpf(b), mpf(c)
        s = (A + B + C) / 2
        return {"area": num(mp.sqrt(s * (s - A) * (s - B) * (s - C))), "s": num(s)}

    return expect({"a": a, "b": b, "c": c}, work)


@cap
def deg_to_rad(d):
    x = d.num() if d.rng.random() < 0.7 else float(d.whole(-720, 720))

    def work():
        return {"radians": num(rad(mpf(x))), "pi_multiple": num(mpf(x) / 180)}

    return expect({"deg": x}, work)


@cap
def unit_circle_exact(d):
    x = float(d.choice([d.whole(-48, 48) * 15, d.whole(-10**6, 10**6) * 30, d.whole(-10**6, 10**6) * 45]))

    def work():
        if x % 30 != 0 and x % 45 != 0:
            raise Refused()
        t = rad(mpf(x))
        s, c = mp.sin(t), mp.cos(t)
        s = 0 if abs(s) < mp.mpf(10) ** -40 else s
        c = 0 if abs(c) < mp.mpf(10) ** -40 else c
        turn = x % 360
        reference = min(turn % 180, 180 - turn % 180)
        out = {"sin": num(s, 1e-300), "cos": num(c, 1e-300), "reference_angle": num(reference)}
        if c != 0:
            out["tan"] = num(s / c, 1e-300)
        return out

    return expect({"deg": x}, work)


@cap
def law_of_cosines_sss(d):
    a, b, c = triangle_sides(d)

    def work():
        A, B, C = triangle_angles(mpf(a), mpf(b), mpf(c))
        return {"A": num(A), "B": num(B), "C": num(C)}

    return expect({"a": a, "b": b, "c": c}, work)


@cap
def law_of_cosines_sas(d):
    b, c, A = d.pos(), d.pos(), d.angle(0, 180)

    def work():
        Bs, Cs, An = mpf(b), mpf(c), rad(mpf(A))
        a = mp.sqrt(Bs**2 + Cs**2 - 2 * Bs * Cs * mp.cos(An))
        B = deg(mp.atan2(Bs * mp.sin(An), Cs - Bs * mp.cos(An)))
        return {"a": num(a), "B": num(B), "C": num(180 - mpf(A) - B)}

    return expect({"b": b, "c": c, "A": A}, work)


@cap
def law_of_sines_aas(d):
    A = d.angle(0, 180)
    B = d.angle(0, 180 - A)
    a = d.pos()

    def work():
        An, Bn = mpf(A), mpf(B)
        C = 180 - An - Bn
        if C <= 0:
            raise Refused()
        k = mpf(a) / mp.sin(rad(An))
        return {"C": num(C), "b": num(k * mp.sin(rad(Bn))), "c": num(k * mp.sin(rad(C)))}

    return expect({"A": A, "B": B, "a": a}, work)


@cap
def law_of_sines_ssa(d):
    a, b, A = d.pos(), d.pos(), d.angle(0, 180)
    if d.rng.random() < 0.6:
        # A side a between the height and b gives two triangles.
        height = float(mpf(b) * mp.sin(rad(mpf(A))))
        a = height * (1 + 10 ** d.rng.uniform(-6, 0.5))

    def work():
        An, As, Bs = rad(mpf(A)), mpf(a), mpf(b)
        s = Bs * mp.sin(An) / As
        if s > 1:
            raise Refused()
        triangles = []
        first = mp.asin(s)
        # A triangle whose third angle is not above 1e-9 degrees is none.
        for B in (first, mp.pi - first):
            C = mp.pi - An - B
            if deg(C) > mp.mpf("1e-9") and all(abs(B - t[0]) > mp.mpf(10) ** -40 for t in triangles):
                triangles.append((B, C, As * mp.sin(C) / mp.sin(An)))
        if not triangles:
            raise Refused()
        out = {"count": num(len(triangles))}
        for i, (B, C, c) in enumerate(triangles, 1):
            out[f"B{i}"], out[f"C{i}"], out[f"c{i}"] = num(deg(B)), num(deg(C)), num(c)
        return out

    return expect({"a": a, "b": b, "A": A}, work)


@cap
def rad_to_deg(d):
    x = d.num()
    # The degrees are given to 9 decimal places.
    return expect({"rad": x}, lambda: {"degrees": num(deg(mpf(x)), None, mp.mpf("5e-10"))})


@cap
def right_triangle_leg_hypotenuse(d):
    c = d.pos()
    a = c * d.choice([d.rng.uniform(0, 1), 1 - 10 ** d.rng.uniform(-12, -1), 10 ** d.rng.uniform(-12, -1)])

    def work():
        A_, C_ = mpf(a), mpf(c)
        if not 0 < A_ < C_:
            raise Refused()
        angle = deg(mp.asin(A_ / C_))
        return {"b": num(mp.sqrt(C_**2 - A_**2)), "A": num(angle), "B": num(90 - angle)}

    return expect({"a": a, "c": c}, work)


@cap
def right_triangle_angle_side(d):
    A, side = d.angle(0, 90), d.pos()
    which = d.choice(["hypotenuse", "opposite", "adjacent"])

    def work():
        t = rad(mpf(A))
        S = mpf(side)
        h = {"hypotenuse": S, "opposite": S / mp.sin(t), "adjacent": S / mp.cos(t)}[which]
        return {"opposite": num(h * mp.sin(t)), "adjacent": num(h * mp.cos(t)), "hypotenuse": num(h),
                "B": num(90 - mpf(A))}

    return expect({"A": A, "side": side, "which": which}, work)


@cap
def right_triangle_legs(d):
    a, b = d.pos(), d.pos()

    def work():
        angle = deg(mp.atan2(mpf(a), mpf(b)))
        return {"c": num(mp.hypot(mpf(a), mpf(b))), "A": num(angle), "B": num(90 - angle)}

    return expect({"a": a, "b": b}, work)


@cap
def trig_equation_interval(d):
    func = d.choice(["sin", "cos", "tan"])
    n = d.whole(1, 12)
    unit = d.choice(["degrees", "radians"])
    k = d.rng.uniform(-1, 1) if func != "tan" else d.num()
    if d.rng.random() < 0.15:
        k = float(d.choice([-1, 0, 1, 0.5, -0.5]))

    def work():
        K = mpf(k)
        if func != "tan" and abs(K) > 1:
            raise Refused()
        turn = 2 * mp.pi
        base = {"sin": lambda: [mp.asin(K), mp.pi - mp.asin(K)], "cos": lambda: [mp.acos(K), -mp.acos(K)],
                "tan": lambda: [mp.atan(K), mp.atan(K) + mp.pi]}[func]()
        # The roots of f over one turn of n x, a root within 1e-9 degree of a
        # full turn counting as 0, then n x = root + m turns.
        roots = []
        for t in base:
            r = deg(t) % 360
            r = 0 if r > 360 - mp.mpf("1e-9") else r
            if all(abs(r - q) >= mp.mpf("1e-9") for q in roots):
                roots.append(r)
        found = sorted(rad(r + 360 * m) / n for r in roots for m in range(n))
        values = [deg(x) if unit == "degrees" else x for x in found]
        whole = 360 if unit == "degrees" else turn
        return {"count": num(len(found)), "solutions": lst([num(v, whole) for v in values])}

    return expect({"func": func, "k": k, "n": n, "unit": unit}, work)


@cap
def trig_values_from_one(d):
    func = d.choice(["sin", "cos", "tan"])
    quadrant = d.whole(1, 4)
    value = d.rng.uniform(-1, 1) if func != "tan" else d.num()

    def work():
        V = mpf(value)
        signs = {1: (1, 1), 2: (1, -1), 3: (-1, -1), 4: (-1, 1)}[quadrant]
        if func == "sin":
            if V == 0 or abs(V) >= 1 or mp.sign(V) != signs[0]:
                raise Refused()
            s, c = V, signs[1] * mp.sqrt(1 - V * V)
        elif func == "cos":
            if V == 0 or abs(V) >= 1 or mp.sign(V) != signs[1]:
                raise Refused()
            s, c = signs[0] * mp.sqrt(1 - V * V), V
        else:
            if V == 0 or mp.sign(V) != signs[0] * signs[1]:
                raise Refused()
            c = signs[1] / mp.sqrt(1 + V * V)
            s = V * c
        return {"sin": num(s), "cos": num(c), "tan": num(s / c), "sin2": num(2 * s * c, 1),
                "cos2": num(c * c - s * s, 1)}

    return expect({"func": func, "value": value, "quadrant": quadrant}, work)


# ---------------------------------------------------------------------------
# The table


def json_number(v):
    return float(v) if abs(v) < 1e300 else None


def encode(e):
    kind = e[0]
    if kind == "num":
        return {"v": mp.nstr(e[1], 30), "tol": mp.nstr(e[2], 17)}
    if kind == "turn":
        return {"v": mp.nstr(e[1], 30), "tol": mp.nstr(e[2], 17), "turn": mp.nstr(e[3], 30)}
    if kind == "cx":
        return {"re": encode(("num", e[1].real, e[2])), "im": encode(("num", e[1].imag, e[2]))}
    if kind == "text":
        return e[1]
    return [encode(x) for x in e[1]]


def input_json(v):
    if isinstance(v, float):
        return repr(v) if math.isfinite(v) else None
    return v


def cpp_raw(s):
    assert ")~" not in s
    return f'R"~({s})~"'


def main():
    seed = int(os.environ.get("SWEEP_TABLE_SEED", "33"))
    count = int(os.environ.get("SWEEP_TABLE_CASES", "40"))
    print(f"seed {seed}, {count} cases per capability", file=sys.stderr)
    rng = random.Random(seed)
    lines = []
    global decimal_inputs
    for key in sorted(CAPS):
        decimal_inputs = key in DECIMAL
        for _ in range(count):
            inputs, expected = CAPS[key](Draw(rng))
            request = json.dumps({"key": key, "inputs": inputs})
            answer = json.dumps({k: encode(v) for k, v in expected.items()} if expected is not None else None)
            lines.append(f"    {{{cpp_raw(request)},\n     {cpp_raw(answer)}}},")
    header = ("// Written by gen_random_sweep.py (seed {}, {} cases per capability): a request\n"
              "// and the answer the mathematics gives it, null where it must be refused.\n").format(seed, count)
    with open(OUT, "w") as f:
        f.write(header + "\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
