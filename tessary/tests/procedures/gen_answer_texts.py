"""Writes the tables of answer_texts/: answers whose expected text is computed
rather than read off a worked example, each restated here in Python on the
same terms as the procedure that gives it.

This script restates the procedures in Python: its tables pin the bits the
C++ gives, step for step, and so can only catch a change of those steps,
not a fault the two share. Whether the answers are right is tested against
the mathematics itself by tessary/tests/binding/gen_random_sweep.py.

- solution_set_text: the text of an inequality's solution set, each bound
  written by format(v, ".10g").
- inequalities_quadratic, inequalities_abs_linear: the inequalities end to
  end, the points from the same float operations in the same order (the
  program is built without contracted multiply-adds, so CPython's doubles
  give the same bits).
- polyroots_sizes: cubic and quartic roots of coefficients of very
  different sizes. Each coefficient enters mpmath's polyroots at 30 digits
  as the decimal its text shows (60 guard bits, at most 200 sweeps); where
  that iteration does not converge, or snaps a root to 0 that the
  coefficients do not make 0, the roots are those gen_rootfind_cases.py
  computes from the exact coefficients, and so are they where the
  iteration's roots fail the check (each root put back into the
  polynomial, the terms scaled by one power of two). A root counts as real
  when its imaginary part is at most 1e-12 of |z|; the real ones ascend,
  then the complex ones by (round(re, 12), -im).

- triangles_ssa_extremes: the ambiguous case of the law of sines with
  sides and angles near the ends of the doubles, where sin A / a would
  underflow, overflow or lose its digits in doubles, or sin A itself is
  subnormal. Each answer is also held to mpmath at 60 digits (the same
  triangles from sin B = b sin A / a), within three units in the last
  place, and the script stops where one is not.
- triangles_ssa_near_right: the ambiguous case where B lies near 90
  degrees (a a hair above the height b sin A) or a third angle near 0 (a
  and b nearly equal), where B1 from asin of a sine near 1, and a third
  angle as a difference of rounded angles, lose their digits. Each answer
  is held to mpmath at 60 digits within 1e-12 of each value.
- triangles_ssa_at_height: the ambiguous case where a lies within 1e-13 of
  the height b sin A (a = b sin A (1 + k), worked out here at 60 digits)
  and A is far from 90, where the rounding of sin A in doubles is a large
  part of the gap a - b sin A that the procedure forms from sin A at 256
  bits. Each answer is held to mpmath at 60 digits within 1e-12 of each
  value.
- triangles_ssa_right_band, triangles_ssa_right_band_refused: B within a
  hair of 90 degrees where the doubles still tell a from the height
  (isosceles triangles with A = 90 - 10^-k, a a hair either side of b), and
  inputs close to them that make no triangle, refused in words. Each answer
  is held to mpmath at 60 digits within 1e-12 of each value, each refusal to
  mpmath finding no triangle (sin B above 1, or no third angle above 1e-9).
- triangles_aas_extremes, triangles_sas_extremes: the law of sines from
  two angles and a side, and the law of cosines from two sides and the
  included angle, where a sine, a quotient of sines or a product lies
  below the normal doubles or past them although the answer fits. Each
  answer is held to mpmath at 400 digits (b = a sin B / sin A, c = a
  sin(A + B) / sin A; a² = (b - c)² + 4bc sin²(A/2) and B, C from atan2)
  in the same way.

An answer is written as the runner shows it: "symbol=value" with each
number in the shortest digits that read back as the same double, in plain
notation for decimal exponents from -5 to 15 and otherwise as mantissa and
exponent without padding, a complex number as {"re":…,"im":…}.

Run: python3 tessary/tests/procedures/gen_answer_texts.py
(writes tessary/tests/procedures/answer_texts/*.inc and prints the rows of
single computed answers that polyroots_test.cpp holds among obvious ones,
and the ordered roots' reprs of polyroots_check_test.cpp)
"""
import decimal
import json
import math
import os
import sys

import mpmath

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "answer_texts")
sys.path.insert(0, os.path.join(HERE, "..", "helpers"))
import gen_rootfind_cases  # noqa: E402  (the exact road's roots)
from gen_check_cases import cancellation_residual, scaled_terms  # noqa: E402  (the roots check)
from gen_check_cases import (SMALLEST_NORMAL, all_normal, ambiguous_case, angle_for_sine, atan2_degrees,  # noqa: E402
                             is_normal, ldexp, scaled_add, scaled_div, scaled_is_normal, scaled_mul,
                             scaled_of, scaled_sin_deg, scaled_sin_half_deg, scaled_value, sin_deg, ssa_fit,
                             ssa_kept, ssa_sine_of_b)
from fractions import Fraction  # noqa: E402

INF = float("inf")


# ---------------------------------------------------------------------------
# Texts as the runner writes them


def json_float(x):
    x = float(x) + 0.0
    if x == 0:
        return "0.0"
    shortest = decimal.Decimal(repr(abs(x)))
    digits = "".join(map(str, shortest.as_tuple().digits)).rstrip("0")
    e = shortest.adjusted()
    sign = "-" if x < 0 else ""
    if -5 <= e <= 15:
        if e < 0:
            return sign + "0." + "0" * (-e - 1) + digits
        whole = digits[:e + 1].ljust(e + 1, "0")
        return sign + whole + "." + (digits[e + 1:] or "0")
    mantissa = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
    return "%s%se%s%d" % (sign, mantissa, "-" if e < 0 else "+", abs(e))


def json_value(v):
    if isinstance(v, str):
        return json.dumps(v)
    if isinstance(v, complex):
        return '{"re":%s,"im":%s}' % (json_float(v.real), json_float(v.imag))
    return json_float(v)


def answer_text(outputs):
    return " ".join("%s=%s" % (k, json_value(v)) for k, v in outputs)


def cpp_text(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def raw_text(s):
    return 'R"(' + s + ')"'


def request_text(key, inputs):
    return '{"key": "%s", "inputs": {%s}}' % (key, ", ".join('"%s": %s' % (k, v) for k, v in inputs))


def read_json_number(text):
    """A request's number as the runner reads it: an int when written as one."""
    value = json.loads(text)
    return value


def solved_row(key, inputs, outputs):
    return "{%s,\n %s}," % (raw_text(request_text(key, inputs)), raw_text(answer_text(outputs)))


def cpp_double(x):
    if math.isinf(x):
        return ("-" if x < 0 else "") + "inf"
    return repr(x)


# ---------------------------------------------------------------------------
# inequalities.cpp


def solution_set_text(lo, hi, rel, between):
    strict = rel in ("<", ">")
    low, high = format(lo, ".10g"), format(hi, ".10g")
    if between:
        op = "<" if strict else "<="
        return "%s %s x %s %s" % (low, op, op, high)
    return "x %s %s or x %s %s" % ("<" if strict else "<=", low, ">" if strict else ">=", high)


def inequality_outputs(low_key, high_key, p1, p2, rel, between):
    low, high = sorted([p1, p2])
    return [(low_key, low), (high_key, high), ("region", "between" if between else "outside"),
            ("solution", solution_set_text(low, high, rel, between))]


def exact_discriminant(a, b, c):
    a, b, c = Fraction(a), Fraction(b), Fraction(c)
    return b * b - 4 * a * c


def quadratic_scaled(a, b, c):
    """helpers/quadratic.cpp: one power of two where the largest lies beyond 2^±500."""
    largest = max(abs(a), abs(b), abs(c))
    e = max(-1000, min(1000, math.frexp(largest)[1] - 1)) if largest else 0
    scale = math.ldexp(1.0, -e) if (e > 500 or e < -500) else 1.0
    return a * scale, b * scale, c * scale


def quadratic_real_roots(a, b, c):
    sa, sb, sc = quadratic_scaled(a, b, c)
    s = math.sqrt(float(exact_discriminant(sa, sb, sc)))
    q = -(sb + math.copysign(s, sb)) / 2
    return sorted([q / sa, sc / q])


def quadratic_inequality(a, b, c, rel):
    low, high = quadratic_real_roots(a, b, c)
    between = (rel in ("<", "<=")) == (0 < a)
    return inequality_outputs("r1", "r2", low, high, rel, between)


def abs_linear_inequality(a, b, c, rel):
    return inequality_outputs("lower", "upper", (-c - b) / a, (c - b) / a, rel, rel in ("<", "<="))


def solution_set_rows():
    # lo, hi as C++ initialisers and their values, the relation, between.
    cases = [
        ("-5.0", -5.0, "2.0", 2.0, "<", True, None),
        ("-4.0 / 3.0", -4.0 / 3.0, "2.0", 2.0, ">=", False, None),
        ("-2.0", -2.0, "2.0", 2.0, ">", True, None),
        ("-2.0", -2.0, "2.0", 2.0, "<", False, None),
        ("2.0", 2.0, "3.0", 3.0, "<=", True, None),
        ("-1e20", -1e20, "-1e20", -1e20, "<", True, None),
        ("0.1 + 0.2", 0.1 + 0.2, "2.5e10", 2.5e10, "<=", True, None),
        ("0.00001", 0.00001, "0.0001", 0.0001, ">", False, None),
        ("-0.0", -0.0, "1e9", 1e9, ">=", False, None),
        ("-inf", -INF, "inf", INF, "<", True, None),
        ("-1.5", -1.5, "-0.25", -0.25, "=", True, "A relation outside the four choices reads as not strict."),
        ("-1.5", -1.5, "-0.25", -0.25, "=", False, None),
    ]
    lines = []
    for lo_text, lo, hi_text, hi, rel, between, note in cases:
        if note:
            lines.append("// " + note)
        lines.append("{%s, %s, %s, %s, %s}," % (lo_text, hi_text, cpp_text(rel), "true" if between else "false",
                                               cpp_text(solution_set_text(lo, hi, rel, between))))
    return lines


def end_to_end_rows(key, solve, cases):
    lines = []
    for case in cases:
        texts, note = case[:4], case[4] if len(case) > 4 else None
        if note:
            lines.append("// " + note)
        inputs = list(zip("abc", texts[:3])) + [("rel", json.dumps(texts[3]))]
        numbers = [read_json_number(t) for t in texts[:3]]
        lines.append(solved_row(key, inputs, solve(*numbers, texts[3])))
    return lines


QUADRATIC_INEQUALITIES = [
    ("1", "-5", "6", "<"),
    ("2", "-1", "-3", ">="),
    ("-1", "0", "4", ">"),
    ("-1", "0", "4", "<="),
    ("1", "-3", "0", ">", "The check's scale falls back to 1.0 at the root 0."),
    ("1e-8", "1", "1", "<", "The root near -1 keeps its digits beside the one near -1e8."),
    ("1", "0", "-2", "<", "No snapping: the two roots of a symmetric quadratic differ in the last digit."),
    ("-2.5", "1.5", "3.25", ">="),
]

ABS_LINEAR_INEQUALITIES = [
    ("2", "3", "7", "<"),
    ("3", "-1", "5", ">="),
    ("-2", "3", "7", "<"),
    ("0.1", "0.2", "0.3", ">"),
    ("1", "4", "2", "<="),
]


# ---------------------------------------------------------------------------
# polyroots.cpp


def clearly_complex(z):
    return 1e-12 * abs(z) < abs(z.imag)


def root_value(roots):
    real = sorted(float(z.real) for z in roots if not clearly_complex(z))
    pairs = sorted((z for z in roots if clearly_complex(z)), key=lambda z: (round(z.real, 12), -z.imag))
    return real + pairs


def iteration_roots(texts):
    """The roots of mpmath's polyroots as Python complex numbers, or None
    where the iteration does not converge."""
    with mpmath.workdps(30):
        numbers = [mpmath.mpf(str(json.loads(t))) for t in texts]
        try:
            found = mpmath.polyroots(numbers, maxsteps=200, extraprec=60)
        except mpmath.libmp.NoConvergence:
            return None
    return [complex(z) for z in found]


def exact_roots(texts):
    roots = gen_rootfind_cases.expected(texts)
    assert roots is not None, texts
    return [complex(re, im) for re, im in roots]


def passes_check(texts, roots):
    coefficients = [float(json.loads(t)) for t in texts]
    n = len(texts) - 1
    return all(cancellation_residual(scaled_terms(coefficients, complex(z), n)) <= 1e-9 for z in root_value(roots))


def polynomial_roots(texts):
    assert float(texts[-1]) != 0, "roots at 0 take another road"
    roots = iteration_roots(texts)
    if roots is None or any(z == 0 for z in roots) or not passes_check(texts, roots):
        roots = exact_roots(texts)
    return root_value(roots)


def roots_outputs(roots):
    return [("x%d" % (i + 1), z if isinstance(z, complex) else float(z)) for i, z in enumerate(roots)]


def roots_row(texts):
    key = "cubic_roots" if len(texts) == 4 else "quartic_roots"
    return solved_row(key, list(zip("abcde", texts)), roots_outputs(polynomial_roots(texts)))


def quadratic_roots(a, b, c):
    d = exact_discriminant(a, b, c)
    sa, sb, sc = quadratic_scaled(a, b, c)
    if 0 < d:
        x = quadratic_real_roots(a, b, c)
    elif d == 0:
        x = [-sb / (2 * sa)] * 2
    else:
        sd = float(exact_discriminant(sa, sb, sc))
        re, im = -sb / (2 * sa) + 0.0, math.sqrt(-sd) / (2 * abs(sa))
        x = [complex(re, im), complex(re, -im)]
    return [("x1", x[0]), ("x2", x[1]), ("discriminant", float(d))]


def quadratic_discriminant(a, b, c):
    d = exact_discriminant(a, b, c)
    nature = ("two distinct real roots" if 0 < d else "one repeated real root" if d == 0
              else "two complex conjugate roots")
    return [("discriminant", float(d)), ("nature", nature)]


def quadratic_row(key, solve, texts):
    return solved_row(key, list(zip("abc", texts)), solve(*[read_json_number(t) for t in texts]))


POLYROOTS_SIZES = [
    ("1", "1e20", "11", "-6"),
    ("1", "-1e20", "11", "-6"),
    ("1", "-6", "11", "1e300"),
    ("1", "-6", "11", "-1e300"),
    ("1", "-6", "11", "1e308"),
    ("1", "-6", "11", "-1e308"),
    ("1", "1e20", "-5", "0", "4"),
    ("1", "-1e20", "-5", "0", "4"),
    ("1", "0", "-5", "0", "-1e300"),
    ("1", "0", "-5", "0", "1e308"),
]


def root_value_repr():
    """The roots proc_root_value orders, each by its repr, as
    polyroots_check_test.cpp holds them."""
    roots = [complex(3.0, 0.0), complex(0.5, -2.0), complex(-1.0, 5e-13), complex(0.5 + 1e-14, 2.0),
             complex(-4.0, 1.0), complex(10.0, 1e-11)]
    return '"%s"' % " ".join(repr(z) for z in root_value(roots))


def single_rows():
    """The computed answers polyroots_test.cpp holds one by one, and the
    order of roots polyroots_check_test.cpp holds."""
    return [
        quadratic_row("quadratic_roots", quadratic_roots, ("1e-8", "1", "1")),
        quadratic_row("quadratic_discriminant", quadratic_discriminant, ("1", "0.2", "0.01")),
        quadratic_row("quadratic_discriminant", quadratic_discriminant, ("1", "1.4", "0.49")),
        roots_row(("1", "0", "0", "-1")),
        roots_row(("1", "0", "0", "0", "1")),
        root_value_repr(),
    ]


# ---------------------------------------------------------------------------
# triangles.cpp: the ambiguous case at the ends of the doubles


def ssa_first_angle(sine_b, fit):
    s = scaled_value(sine_b)
    if not is_normal(s):
        return math.ldexp(sine_b[0] * 57.29577951308232, sine_b[1])
    if fit == "equal":
        return 90.0
    return math.asin(s) * 57.29577951308232


def plain_angles_coarse(m, first):
    """Whether asin's B1 may be off by more than 1e-12 of B1 or of a third
    angle shown."""
    unit = 2.0 ** -53
    error = ((3 * unit) * (m["height"] / m["reach"])) * 57.29577951308232 + (2 * unit) * first
    smallest = first
    for shape in (m["acute"], m["obtuse"]):
        if ssa_kept(shape):
            smallest = min(smallest, shape[1])
    return error > 1e-12 * smallest


def ssa_measured_first_angle(measure):
    """B1 = atan2(height, reach) where a is longer than the height and the
    plain angles may be too coarse, else None; decided before any asin,
    since sin B may round to 1 or past it there."""
    if measure is None or measure["fit"] != "longer":
        return None
    first = atan2_degrees(measure["height"], measure["reach"])
    return first if plain_angles_coarse(measure, first) else None


def ssa_candidates(A, first, measure, measured):
    """(B, C, kept) for each candidate: from the measure where its B1 was
    taken, else B1 from asin and C from the angle sum."""
    if measured:
        return [(first, measure["acute"][1], ssa_kept(measure["acute"])),
                (180.0 - first, measure["obtuse"][1], ssa_kept(measure["obtuse"]))]
    candidates = []
    for k, B in enumerate([first] if first == 90.0 else [first, 180.0 - first]):
        C = float(Fraction(180) - Fraction(A) - Fraction(B)) if k == 0 else float(Fraction(first) - Fraction(A))
        kept = ssa_kept(measure["acute" if k == 0 else "obtuse"]) if measure is not None else 1e-9 < C
        candidates.append((B, C, kept))
    return candidates


def side_by_sines(a, A, X_sine):
    """a (sin X / sin A), in doubles where the sines and their quotient are
    normal, else on (mantissa, exponent) pairs; the script stops at a side
    below the normal doubles, which the procedure refuses."""
    sine_a, sine_x = scaled_sin_deg(A), scaled_sin_deg(X_sine)
    ratio = scaled_div(sine_x, sine_a)
    side = scaled_value(scaled_mul(scaled_of(a), ratio))
    assert is_normal(side), (a, A, X_sine)
    if all_normal(sine_a, sine_x, ratio):
        return a * (sin_deg(X_sine) / sin_deg(A))
    return side


def law_of_sines_ssa(a, b, A):
    """The solve body for inputs that make a triangle and no refusal."""
    sine_b = ssa_sine_of_b(a, b, A)
    measure = ambiguous_case(a, b, A)
    fit = ssa_fit(sine_b, measure)
    assert fit != "shorter"
    measured = ssa_measured_first_angle(measure)
    first = measured if measured is not None else ssa_first_angle(sine_b, fit)
    assert is_normal(first)
    triangles = [(B, C, side_by_sines(a, A, angle_for_sine(C, A + B)))
                 for B, C, kept in ssa_candidates(A, first, measure, measured is not None) if kept]
    outputs = [("count", float(len(triangles)))]
    for k, (B, C, c) in enumerate(triangles, 1):
        outputs += [("B%d" % k, B), ("C%d" % k, C), ("c%d" % k, c)]
    return outputs


def ssa_reference(a, b, A):
    """The same triangles from mpmath at 60 digits: sin B = b sin A / a, C
    from the angle sum, c = a sin C / sin A with sin C = sin(A + B); no
    triangle where sin B exceeds 1."""
    with mpmath.workdps(60):
        a, b, A = mpmath.mpf(a), mpmath.mpf(b), mpmath.mpf(A)
        s = b * mpmath.sin(mpmath.radians(A)) / a
        if s > 1:
            return [mpmath.mpf(0)]
        B1 = mpmath.degrees(mpmath.asin(s))
        values = []
        for B, C in ((B1, 180 - A - B1), (180 - B1, B1 - A)):
            if C > mpmath.mpf(1e-9):
                values += [B, C, a * mpmath.sin(mpmath.radians(A + B)) / mpmath.sin(mpmath.radians(A))]
        return [mpmath.mpf(len(values) // 3)] + values


def ssa_row(texts, note=None, relative=None):
    """The answer's row, each value held to mpmath within three units in the
    last place, or within `relative` of its size where that is given."""
    numbers = [float(read_json_number(t)) for t in texts]
    outputs = law_of_sines_ssa(*numbers)
    reference = ssa_reference(*numbers)
    assert len(reference) == len(outputs), texts
    for (name, got), want in zip(outputs, reference):
        # Three units in the last place: the solve rounds each step once.
        tolerance = 3 * math.ulp(float(want)) if relative is None else relative * abs(want)
        assert abs(got - want) <= tolerance, (texts, name, got, want)
    lines = ["// " + note] if note else []
    return lines + [solved_row("law_of_sines_ssa", list(zip(("a", "b", "A"), texts)), outputs)]


SSA_LEAD = "Law of sines, the ambiguous case (two sides and a non-included angle): "


def ssa_refusal(a, b, A):
    """The refusal in words of inputs that make no triangle, as the solve
    body words it once the inputs pass their ranges."""
    if ssa_fit(ssa_sine_of_b(a, b, A), ambiguous_case(a, b, A)) == "shorter":
        return "no triangle exists: side a is shorter than the height b*sin(A)"
    assert law_of_sines_ssa(a, b, A) == [("count", 0.0)], (a, b, A)
    return "no triangle exists with these measurements"


def ssa_refused_row(texts, note=None):
    """The refusal's row, held to mpmath finding no triangle either."""
    numbers = [float(read_json_number(t)) for t in texts]
    assert ssa_reference(*numbers) == [0], texts
    lines = ["// " + note] if note else []
    request = request_text("law_of_sines_ssa", list(zip(("a", "b", "A"), texts)))
    return lines + ["{%s,\n %s}," % (raw_text(request), cpp_text(SSA_LEAD + ssa_refusal(*numbers) + "."))]


LAW_OF_SINES_SSA_EXTREMES = [
    (("1e100", "1e290", "1e-230"), "sin A / a underflows to 0 in doubles; B1 is about 1e-40."),
    (("1e200", "1e250", "1e-300"), "sin A / a about 1e-502."),
    (("1e308", "1e12", "1e-9"), "sin A / a is subnormal in doubles and keeps few digits."),
    (("1.7976931348623157e308", "2.5", "30"), "sin A / a and b sin A / a subnormal, B1 a normal double."),
    (("1", "1e200", "1e-320"), "sin A itself is subnormal in doubles."),
    (("1e-300", "1e-10", "1e-310"), None),
]

LAW_OF_SINES_SSA_NEAR_RIGHT = [
    (("1", "1", "89.999"), "a = b and A 0.001 below 90: sin B lies 1.5e-10 below 1, where asin gave C1 2e-8 off."),
    (("10", "10", "89.9999"), None),
    (("1e300", "1e300", "89.999"), "The same near the largest doubles: the sides are measured in a power of two."),
    (("7", "7.0000001", "89.99"), "a a hair below b and A near 90: two triangles, both third angles small."),
    (("1.0000001", "1", "120"), "A obtuse, a a hair above b: C1 about 1e-5 from the sides, not from 180 - A - B1."),
    (("1", "1.0000001", "60"), "C2 = B1 - A about 1e-5, from the sides of the second triangle."),
    (("0.000174532925", "1", "0.01"), "A small and a a hair above the height: B and C both near 90."),
    (("6.4278761", "10", "40"), "a 5e-10 above the height b sin A: both B within 0.002 of 90."),
]


# B within a hair of 90 degrees where the doubles still tell a from the
# height: each was once taken for a right angle at B.
LAW_OF_SINES_SSA_RIGHT_BAND = [
    (("1", "1", "89.99999"), "a = b and A = 90 - 10^-k: C = 180 - 2A and c = 2a cos A, where B = 90 gave half of each."),
    (("1e-150", "1e-150", "89.999999"), None),
    (("1e150", "1e150", "89.9999999"), "sin A rounds to 1 in doubles: B comes from the reach alone."),
    (("1", "1", "89.99999999"), None),
    (("1e-150", "1e-150", "89.999999999"), None),
    (("1.0000000000001", "1", "89.99999"), "a 1e-13 above b: one triangle, B1 3e-5 below 90."),
    (("1", "1.00000000000001", "89.99999"), "a 1e-14 below b, still above the height: two triangles."),
    (("1.0000000000000002", "1", "90"), "A right and a one unit above b: B1 1.2e-6 below 90, once refused."),
]

# No triangle: a below the height, or A past 90 with a not above b.
LAW_OF_SINES_SSA_RIGHT_BAND_REFUSED = [
    (("1", "1.0000000000001", "89.99999"), "a below the height by 8.5e-14 of it: once shown with B = 90."),
    (("18.999999999999996", "38", "30"), "a one unit below the height b/2: once shown with B = 90."),
    (("1", "1", "90.0000001"), None),
    (("1", "1.00000000000001", "90.00001"), None),
]


def at_height(b, A, k):
    """The texts of a = b sin A (1 + k) in doubles, b and A."""
    with mpmath.workdps(60):
        a = mpmath.mpf(b) * mpmath.sin(mpmath.radians(mpmath.mpf(A))) * (1 + mpmath.mpf(k))
    return repr(float(a)), b, A


# a within 1e-13 of the height and A far from 90: the rounding of sin A in
# doubles, one unit, is a large part of the gap a - b sin A, and moved B
# near 90, and the third angles and sides with it, by up to a few parts in
# 10^9 before the gap was formed from sin A at 256 bits.
LAW_OF_SINES_SSA_AT_HEIGHT = [
    (("19.000000000000004", "38", "30"),
     "a one unit above the height b/2: two triangles, B 1.1e-6 either side of 90, once one with B = 90."),
    (("19.00000000000005", "38", "30"), "a 2.6e-15 above the height: B1 was 3.1e-7 degrees off."),
    (at_height("10", "40", 1e-14), "a = b sin A (1 + 1e-14)."),
    (at_height("1e-200", "15", 3e-14), None),
    (at_height("7.5e250", "70.5", 1e-13), None),
    (at_height("1", "2", 5e-14), "A small: B and C both near 90."),
    (at_height("3", "65.25", 2e-15), None),
]


def solved_rows(key, names, solve, reference, cases):
    """Rows of answers held to their mpmath reference within three units in
    the last place."""
    lines = []
    for texts, note in cases:
        numbers = [float(read_json_number(t)) for t in texts]
        outputs = solve(*numbers)
        for (name, got), want in zip(outputs, reference(*numbers)):
            assert abs(got - want) <= 3 * math.ulp(float(want)), (texts, name, got, want)
        lines += (["// " + note] if note else []) + [solved_row(key, list(zip(names, texts)), outputs)]
    return lines


def exact_rest(A, B):
    return float(Fraction(180) - Fraction(A) - Fraction(B))


def law_of_sines_aas(A, B, a):
    C = exact_rest(A, B)
    return [("C", C), ("b", side_by_sines(a, A, B)), ("c", side_by_sines(a, A, angle_for_sine(C, A + B)))]


def aas_reference(A, B, a):
    with mpmath.workdps(400):
        A, B, a = mpmath.mpf(A), mpmath.mpf(B), mpmath.mpf(a)
        k = a / mpmath.sin(mpmath.radians(A))
        return [180 - A - B, k * mpmath.sin(mpmath.radians(B)), k * mpmath.sin(mpmath.radians(A + B))]


LAW_OF_SINES_AAS_EXTREMES = [
    (("1e-315", "1e-300", "1"), "sin A is subnormal in doubles and has lost digits."),
    (("1e-323", "1e-310", "1"), "sin A is 0 in doubles, sin B subnormal."),
    (("60", "1e-310", "1e10"), "sin B is subnormal in doubles."),
    (("1e-310", "60", "1e-10"), "sin B / sin A overflows in doubles although b fits."),
    (("1e-320", "2e-320", "1"), "C is obtuse: sin C from sin(A + B), both subnormal in doubles."),
    (("3e-322", "5e-324", "1e-300"), "sin B is 0 in doubles: b was shown as 0.0."),
    (("40", "60", "1e-300"), None),
]


def scaled_hypot(x, y):
    if x[0] == 0:
        return y
    if y[0] == 0:
        return x
    top = max(x[1], y[1])
    return scaled_of(math.hypot(ldexp(x[0], x[1] - top), ldexp(y[0], y[1] - top)), top)


def scaled_atan2_degrees(y, x):
    if y[1] - x[1] < -29:
        return scaled_mul(scaled_div(y, x), scaled_of(57.29577951308232))
    top = max(x[1], y[1])
    return scaled_of(atan2_degrees(ldexp(y[0], y[1] - top), ldexp(x[0], x[1] - top)))


def smaller_angle(p, q, A):
    sine, half, shorter = scaled_sin_deg(A), scaled_sin_half_deg(A), scaled_of(p)
    rise = scaled_mul(shorter, sine)
    twice = scaled_mul(scaled_of(2.0), shorter)
    lean = scaled_mul(scaled_mul(twice, half), half)
    run = scaled_add(scaled_of(q - p), lean)
    if all_normal(sine, half, rise, twice, scaled_mul(twice, half), lean, scaled_div(rise, run)):
        h = sin_deg(A / 2)
        return atan2_degrees(p * sin_deg(A), (q - p) + ((2 * p) * h) * h)
    angle = scaled_value(scaled_atan2_degrees(rise, run))
    assert is_normal(angle), (p, q, A)
    return angle


def sas_third_side(b, c, A):
    half = scaled_sin_half_deg(A)
    roots = scaled_mul(scaled_of(math.sqrt(b)), scaled_of(math.sqrt(c)))
    spread = scaled_mul(scaled_mul(scaled_of(2.0), roots), half)
    if all_normal(half, roots, scaled_mul(scaled_of(2.0), roots), spread):
        return math.hypot(b - c, (2 * (math.sqrt(b) * math.sqrt(c))) * sin_deg(A / 2))
    a = scaled_value(scaled_hypot(scaled_of(abs(b - c)), spread))
    assert is_normal(a), (b, c, A)
    return a


def law_of_cosines_sas(b, c, A):
    a = sas_third_side(b, c, A)
    if b <= c:
        B = smaller_angle(b, c, A)
        return [("a", a), ("B", B), ("C", exact_rest(A, B))]
    C = smaller_angle(c, b, A)
    return [("a", a), ("B", exact_rest(A, C)), ("C", C)]


def sas_reference(b, c, A):
    with mpmath.workdps(400):
        b, c, A = mpmath.mpf(b), mpmath.mpf(c), mpmath.mpf(A)
        h = mpmath.sin(mpmath.radians(A) / 2)
        a = mpmath.sqrt((b - c) ** 2 + 4 * b * c * h * h)
        B = mpmath.degrees(mpmath.atan2(b * mpmath.sin(mpmath.radians(A)), (c - b) + 2 * b * h * h))
        C = mpmath.degrees(mpmath.atan2(c * mpmath.sin(mpmath.radians(A)), (b - c) + 2 * c * h * h))
        return [a, B, C]


LAW_OF_COSINES_SAS_EXTREMES = [
    (("1e308", "1e308", "1e-20"), "2 sqrt(b) sqrt(c) overflows in doubles although a fits."),
    (("1", "1", "1e-200"), "a^2 underflows in doubles: the check compares its terms on powers of two."),
    (("1e100", "1e100", "5e-324"), "A/2 rounds to 0 in doubles: the spread from half the sine of A."),
    (("1e-323", "1e-160", "30"), "b sin A is subnormal in doubles and B keeps few digits there."),
    (("1e-100", "2.2250738585072014e-308", "1e-10"), "C in radians would be subnormal in doubles."),
    (("1.7976931348623157e308", "1.7976931348623157e308", "1"), "2b overflows in doubles."),
]

TABLES = {
    "solution_set_text": solution_set_rows,
    "inequalities_quadratic": lambda: end_to_end_rows("quadratic_inequality", quadratic_inequality,
                                                      QUADRATIC_INEQUALITIES),
    "inequalities_abs_linear": lambda: end_to_end_rows("abs_linear_inequality", abs_linear_inequality,
                                                       ABS_LINEAR_INEQUALITIES),
    "polyroots_sizes": lambda: [roots_row(texts) for texts in POLYROOTS_SIZES],
    "triangles_ssa_extremes": lambda: [line for texts, note in LAW_OF_SINES_SSA_EXTREMES
                                       for line in ssa_row(texts, note)],
    "triangles_ssa_near_right": lambda: [line for texts, note in LAW_OF_SINES_SSA_NEAR_RIGHT
                                         for line in ssa_row(texts, note, 1e-12)],
    "triangles_ssa_at_height": lambda: [line for texts, note in LAW_OF_SINES_SSA_AT_HEIGHT
                                        for line in ssa_row(texts, note, 1e-12)],
    "triangles_ssa_right_band": lambda: [line for texts, note in LAW_OF_SINES_SSA_RIGHT_BAND
                                         for line in ssa_row(texts, note, 1e-12)],
    "triangles_ssa_right_band_refused": lambda: [line for texts, note in LAW_OF_SINES_SSA_RIGHT_BAND_REFUSED
                                                 for line in ssa_refused_row(texts, note)],
    "triangles_aas_extremes": lambda: solved_rows("law_of_sines_aas", ("A", "B", "a"), law_of_sines_aas,
                                                  aas_reference, LAW_OF_SINES_AAS_EXTREMES),
    "triangles_sas_extremes": lambda: solved_rows("law_of_cosines_sas", ("b", "c", "A"), law_of_cosines_sas,
                                                  sas_reference, LAW_OF_COSINES_SAS_EXTREMES),
}


def render(name):
    header = ("// Generated by gen_answer_texts.py with CPython %s and mpmath %s; do not edit."
              % (sys.version.split()[0], mpmath.__version__))
    return "\n".join([header] + TABLES[name]()) + "\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in TABLES:
        with open(os.path.join(OUT, name + ".inc"), "w") as f:
            f.write(render(name))
    for row in single_rows():
        print(row)


if __name__ == "__main__":
    main()
