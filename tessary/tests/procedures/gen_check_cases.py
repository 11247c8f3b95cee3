"""Writes the tables of check_cases/: for each check test, the rows that hand
a procedure's check a result and expect the residual that check defines.

This script restates the procedures' checks in Python: its tables pin what
the C++ checks compute, bit for bit, not whether the answers they judge are
right (the independent recomputation of the answers is
tessary/tests/binding/gen_random_sweep.py). A changed check is changed here
too.

Each check is restated here in Python on the same terms, in the same order,
with the same float operations (the program is built without contracted
multiply-adds, so CPython's doubles give the same bits). Where a check
cannot be computed the row expects NaN, as the result wrapper reports it:
a missing key, a refused text, or an output that is not a finite number.
A note on a row is written above it as a comment. A few tables hold the
values of helpers the checks use (value_table) rather than residuals.

Run: python3 tessary/tests/procedures/gen_check_cases.py
(writes tessary/tests/procedures/check_cases/*.inc)
"""
import math
import os
import re
import sys
from fractions import Fraction

import mpmath

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "check_cases")
NAN = float("nan")


# ---------------------------------------------------------------------------
# The runtime's sum, which this script's sum() stands for.


def sum(items, start=0):  # noqa: A001 - the runtime's sum, not this Python's
    """Whole numbers added exactly while the total is one; then Floats and
    Ints in doubles with Neumaier's compensation, as CPython 3.12 adds them;
    any other kind by plain addition."""
    items = list(items)
    total, k = start, 0
    while k < len(items) and type(total) in (int, bool) and type(items[k]) in (int, bool):
        total, k = total + items[k], k + 1
    rest = items[k:]
    if not rest:
        return total
    if not all(type(x) in (int, bool, float) for x in [total] + rest):
        for x in rest:
            total = total + x
        return total
    s, c = float(total), 0.0
    for x in map(float, rest):
        t = s + x
        c += (s - t) + x if abs(x) <= abs(s) else (x - t) + s
        s = t
    return s + c if c != 0.0 and math.isfinite(c) else s


# ---------------------------------------------------------------------------
# The helpers the checks share (tessary/src/helpers/helpers.cpp)


def _relative(a, b, both):
    za, zb = complex(a), complex(b)
    d = za - zb
    n = math.hypot(d.real, d.imag)
    m = 1.0
    for z in (za, zb) if both else (za,):
        size = math.hypot(z.real, z.imag)
        if m < size:
            m = size
    return n / m


def relative_residual(a, b):
    """|a - b| / max(1.0, |a|, |b|), moduli of complex numbers."""
    return _relative(a, b, True)


def relative_gap(value, target):
    """|value - target| / max(1.0, |target|)."""
    return _relative(target, value, False)


def scaled_gap(gap, *sizes):
    """|gap| / max(1.0, |s| for s in sizes)."""
    return abs(gap) / max([1.0] + [abs(s) for s in sizes])


def exact_fraction(x):
    """The Fraction of x's shortest decimal text."""
    if not math.isfinite(x):
        raise ValueError("Invalid literal for Fraction")
    return Fraction(repr(float(x)))


def exact_gap(value, target):
    return abs(value - target) / max(1, abs(target))


def parts_gap(numerator, denominator, exact):
    return exact_gap(Fraction(int(numerator), int(denominator)), exact)


def exact_binary(x):
    """The exact value of a number's double (not of its decimal text)."""
    return Fraction(x) if isinstance(x, (int, Fraction)) else Fraction(float(x))


def quarter_turns(degrees):
    """degrees as rest + 90 * quarter, rest in [-45, 45], by exact steps."""
    r = math.fmod(degrees, 360.0)
    if r > 180:
        r -= 360
    if r < -180:
        r += 360
    q = round(r / 90)
    return r - 90 * q, int(q) % 4


def sin_deg(degrees, extra=0):
    """sin of an angle in degrees after the exact reduction (calc.cpp)."""
    rest, quarter = quarter_turns(degrees)
    t = rest * 0.017453292519943295
    quarter = (quarter + extra) % 4
    value = (math.sin(t), math.cos(t), -math.sin(t), -math.cos(t))[quarter]
    return value + 0.0


def cos_deg(degrees):
    return sin_deg(degrees, 1)


def atan2_degrees(y, x):
    return math.degrees(math.atan2(y, x))


# ---------------------------------------------------------------------------
# The result wrapper (tessary/src/helpers/wrap.cpp): an output that is not a
# finite number, or a check that fails, gives NaN.


def writable(v):
    if isinstance(v, bool) or v is None or isinstance(v, (int, str)):
        return True
    if isinstance(v, float):
        return math.isfinite(v)
    if isinstance(v, complex):
        return math.isfinite(v.real) and math.isfinite(v.imag)
    if isinstance(v, dict):
        return all(writable(x) for x in v.values())
    return all(writable(x) for x in v)


def wrapped(check, inputs, outputs):
    try:
        residual = float(check(inputs, outputs))
    except (KeyError, ValueError, ZeroDivisionError, TypeError, IndexError, AttributeError):
        residual = NAN
    return residual if writable(outputs) else NAN


# ---------------------------------------------------------------------------
# C++ text of the rows


def cpp_double(x):
    if math.isnan(x):
        return 'std::nan("")'
    if math.isinf(x):
        return ("-" if x < 0 else "") + "std::numeric_limits<double>::infinity()"
    return repr(x)


def cpp_text(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def cpp_input(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, int):
        return "int64_t{%d}" % v
    if isinstance(v, float):
        return cpp_double(v)
    if isinstance(v, str):
        return "std::string(%s)" % cpp_text(v)
    if v and isinstance(v[0], list):
        return "std::vector<std::vector<double>>{%s}" % ", ".join(
            "{%s}" % ", ".join(cpp_double(float(x)) for x in row) for row in v)
    return "std::vector<double>{%s}" % ", ".join(cpp_double(float(x)) for x in v)


def cpp_inputs(inputs):
    return "{%s}" % ", ".join("{%s, %s}" % (cpp_text(k), cpp_input(v)) for k, v in inputs.items())


def cpp_value(v):
    if v is None:
        return "qo::value_none()"
    if isinstance(v, bool):
        return "qo::value_bool(%s)" % ("true" if v else "false")
    if isinstance(v, int):
        return "qo::value_int(%d)" % v
    if isinstance(v, float):
        return "qo::value_float(%s)" % cpp_double(v)
    if isinstance(v, complex):
        return "qo::value_complex(%s, %s)" % (cpp_double(v.real), cpp_double(v.imag))
    if isinstance(v, str):
        return "proc_cases::str(%s)" % cpp_text(v)
    if isinstance(v, dict):
        if not v:
            return "qo::value_dict({})"
        if all(isinstance(x, float) for x in v.values()):
            return "proc_cases::floats({%s})" % ", ".join(
                "{%s, %s}" % (cpp_text(k), cpp_double(x)) for k, x in v.items())
        return "qo::value_dict({%s})" % ", ".join(
            "{proc_cases::str(%s), %s}" % (cpp_text(k), cpp_value(x)) for k, x in v.items())
    if all(isinstance(x, float) for x in v):
        return "qo::value_list_from_floats(std::vector<double>{%s})" % ", ".join(cpp_double(x) for x in v)
    return "qo::value_list({%s})" % ", ".join(cpp_value(x) for x in v)


TABLES = {}


def table(name, check, rows):
    """rows: (label, inputs, outputs), or with a note for the reader after them.
    A check given as None names each row's own check first in the row, and
    the row hands it to the test as its wrapper: (label, check, inputs, ...)."""
    TABLES[name] = lambda: check_rows(check, rows)


def value_table(name, rows):
    """Rows of C++ initialisers written as they are: expected values of the
    procedures' helpers rather than of their checks."""
    TABLES[name] = lambda: ["{%s}," % ", ".join(row) for row in rows]


def render(name):
    header = "// Generated by gen_check_cases.py with CPython " + sys.version.split()[0] + "; do not edit."
    return "\n".join([header] + TABLES[name]()) + "\n"


def check_rows(check, rows):
    lines = []
    for row in rows:
        lead = ""
        row_check = check
        if check is None:
            row_check = row[1]
            lead = "tessary::%s, " % row_check.__name__
            row = row[:1] + row[2:]
        label, inputs, outputs = row[:3]
        if len(row) > 3:
            lines.append("// %s" % row[3])
        residual = wrapped(row_check, inputs, outputs)
        lines.append("{%s, %s%s, %s, %s}," % (cpp_text(label), lead, cpp_inputs(inputs), cpp_value(outputs),
                                              cpp_double(residual)))
    return lines


# ---------------------------------------------------------------------------
# algebra.cpp


def infinite_geometric_series_check(i, o):
    s, r, a = o["sum"], i["r"], i["a"]
    return scaled_gap(s * (1 - r) - a, a)


def partial_fractions_linear_check(i, o):
    A, B = exact_binary(o["A"]), exact_binary(o["B"])
    p, q, r1, r2 = (exact_binary(i[name]) for name in ("p", "q", "r1", "r2"))
    e1 = scaled_gap(A + B - p, p, A, B)
    constant = -A * r2 - B * r1
    e2 = scaled_gap(constant - q, q, A * r2, B * r1)
    return float(e1 + e2)


def linear_system_3x3_check(i, o):
    xyz = [o["x"], o["y"], o["z"]]
    worst = 0.0
    for row in i["augmented"]:
        terms = [row[k] * xyz[k] for k in range(3)]
        lhs = sum(terms)
        scale = max(1.0, sum(abs(t) for t in terms) + abs(row[3]))
        worst = max(worst, abs(lhs - row[3]) / scale)
    return worst


series = {"a": 6.0, "r": 0.333333}
table("algebra_series", infinite_geometric_series_check, [
    ("true sum", series, {"sum": 8.99999550000225}),
    ("the sum for r = 1/3", series, {"sum": 9.0}),
    ("small a scaled by 1", {"a": 0.5, "r": 0.5}, {"sum": 1.1}),
    ("sum missing", series, {}),
])

cover = {"p": 5.0, "q": 1.0, "r1": 1.0, "r2": -2.0}
table("algebra_partial_fractions", partial_fractions_linear_check, [
    ("true answer", cover, {"A": 2.0, "B": 3.0}),
    ("A and B swapped", cover, {"A": 3.0, "B": 2.0}),
    ("A off by 0.001", cover, {"A": 2.001, "B": 3.0}),
    ("p the largest double", {"p": 1.7976931348623157e308, "q": 1.0, "r1": 1.0, "r2": -2.0},
     {"A": 5.992310449541053e+307, "B": 1.1984620899082105e+308},
     "A + B passes the largest double by its rounding: the check works on exact values."),
])

system = {"augmented": [[1.0, 1.0, 1.0, 6.0], [2.0, -1.0, 1.0, 3.0], [1.0, 2.0, -1.0, 2.0]]}
table("algebra_linear_system", linear_system_3x3_check, [
    ("true answer", system, {"x": 1.0, "y": 2.0, "z": 3.0}),
    ("z off by 0.001", system, {"x": 1.0, "y": 2.0, "z": 3.001}),
    ("x and y swapped", system, {"x": 2.0, "y": 1.0, "z": 3.0}),
    ("z missing", system, {"x": 1.0, "y": 2.0}),
])


# ---------------------------------------------------------------------------
# angles.cpp

PI = 3.141592653589793


def exact_pi_multiple(text):
    m = re.fullmatch(r"(-?)(\d*)pi(?:/(\d+))?|0", text)
    if m is None:
        return None
    if text == "0":
        return Fraction(0)
    n = int(m.group(2)) if m.group(2) else 1
    d = int(m.group(3)) if m.group(3) else 1
    if d == 0:
        raise ZeroDivisionError
    return Fraction(-n if m.group(1) else n, d)


def deg_to_rad_check(i, o):
    deg, radians, pi_multiple, exact = i["deg"], o["radians"], o["pi_multiple"], o["exact"]
    e1 = abs((radians / PI) * 180 - deg) / max(1.0, abs(deg))
    e2 = abs(pi_multiple * 180 - deg) / max(1.0, abs(deg))
    r = e1 + e2
    if not exact:
        return r
    v = exact_pi_multiple(exact)
    if v is None:
        return 1.0 + r
    return r + float(abs(v * 180 - exact_fraction(deg)))


def rad_to_deg_check(i, o):
    rad, degrees = i["rad"], o["degrees"]
    return abs((degrees / 180) * PI - rad) / max(1.0, abs(rad))


def unit_circle_read_exact(text):
    if text == "undefined":
        return None
    sign = -1 if text.startswith("-") else 1
    text = text.lstrip("-")
    m = re.fullmatch(r"(?:sqrt\((\d)\)|(\d))(?:/(\d))?", text)
    whole = int(m.group(1) or m.group(2))
    numerator = math.sqrt(whole) if m.group(1) else whole
    denominator = int(m.group(3)) if m.group(3) else 1
    return sign * (numerator / denominator)


def unit_circle_exact_check(i, o):
    s, c = sin_deg(i["deg"]), cos_deg(i["deg"])
    r = abs(o["sin"] - s) + abs(o["cos"] - c)
    if (o["tan"] is None) != (abs(c) < 1e-12):
        return 1.0
    if o["tan"] is not None:
        t = s / c
        r = r + abs(o["tan"] - t) / max(1.0, abs(t))
    for name in ("sin", "cos", "tan"):
        v = unit_circle_read_exact(o[name + "_exact"])
        if (v is None) != (o[name] is None):
            return 1.0
        if v is None:
            continue
        if 1e-15 < abs(v - o[name]):
            return 1.0
    return r


def radians_result(radians, pi_multiple, exact):
    return {"radians": radians, "pi_multiple": pi_multiple, "exact": exact}


deg135 = {"deg": 135.0}
table("angles_deg_to_rad", deg_to_rad_check, [
    ("true answer", deg135, radians_result(2.356194490192345, 0.75, "3pi/4")),
    ("wrong multiple", deg135, radians_result(2.356194490192345, 0.7, "")),
    ("wrong radians", deg135, radians_result(2.4, 0.75, "3pi/4")),
    ("wrong text", deg135, radians_result(2.356194490192345, 0.75, "pi/4"),
     "The text's distance is absolute, in degrees."),
    ("wrong sign in the text", deg135, radians_result(2.356194490192345, 0.75, "-3pi/4")),
    ("unreadable text", deg135, radians_result(2.356194490192345, 0.75, "3pi/")),
    ("text over zero", deg135, radians_result(2.356194490192345, 0.75, "pi/0")),
    ("zero", {"deg": 0.0}, radians_result(0.0, 0.0, "0")),
])

table("angles_rad_to_deg", rad_to_deg_check, [
    ("true answer", {"rad": 2.356194490192345}, {"degrees": 135.0}),
    ("a degree too many", {"rad": 2.356194490192345}, {"degrees": 136.0}),
    ("small angle, absolute", {"rad": 0.5}, {"degrees": 28.0}),
    ("degrees missing", {"rad": 0.5}, {}),
])


def unit_circle_150(key=None, replacement=None):
    answer = {"sin": 0.5, "cos": -0.8660254037844386, "tan": -0.5773502691896257, "sin_exact": "1/2",
              "cos_exact": "-sqrt(3)/2", "tan_exact": "-sqrt(3)/3", "reference_angle": 30.0}
    if key is not None:
        answer[key] = replacement
    return answer


deg150 = {"deg": 150.0}
table("angles_unit_circle", unit_circle_exact_check, [
    ("true answer", deg150, unit_circle_150()),
    ("text disagrees with its number", deg150, unit_circle_150("sin_exact", "1/3")),
    ("tan missing where it is defined", deg150, unit_circle_150("tan", None)),
    ("number off in the 7th place", deg150, unit_circle_150("sin", 0.5000001)),
    ("text the reader cannot place", deg150, unit_circle_150("cos_exact", "-sqrt(12)/2")),
])


# The numbers the unit circle's exact texts stand for.
value_table("angles_exact_texts", [
    (cpp_text(text), cpp_double(unit_circle_read_exact(text)))
    for text in ("sqrt(3)/2", "-sqrt(2)/2", "sqrt(3)", "-1/2", "0", "--1")])


# ---------------------------------------------------------------------------
# growth.cpp


def exponential_equation_general_check(i, o):
    a, b, c, d, k, x = i["a"], i["b"], i["c"], i["d"], i["k"], o["x"]
    log_base = math.log(b)
    log_k, log_a = math.log(abs(k)), math.log(abs(a))
    x_term, d_term = (c * x) * log_base, d * log_base
    return scaled_gap(((x_term + d_term) - log_k) + log_a, x_term, d_term, log_k, log_a)


def doubling_time_percent_check(i, o):
    r, periods, estimate = i["r"], o["doubling_time"], o["rule_of_70_estimate"]
    log_two = math.log(2)
    doubling = scaled_gap(periods * math.log1p(r / 100) - log_two, log_two)
    return doubling + relative_residual(estimate, 70 / r)


def continuous_growth_check(i, o):
    return relative_residual(o["amount"], i["n0"] * math.exp(i["k"] * i["t"]))


def half_life_remaining_check(i, o):
    n0, t, half_life = i["n0"], i["t"], i["half_life"]
    expected = n0 * 2 ** (-t / half_life)
    remaining, fraction = o["remaining"], o["fraction"]
    return relative_residual(remaining, expected) + relative_residual(fraction * n0, remaining)


exponential = {"a": 3.0, "b": 2.0, "c": 1.0, "d": 1.0, "k": 48.0}
table("growth_exponential_equation", exponential_equation_general_check, [
    ("true answer", exponential, {"x": 3.0}),
    ("3.5 for 3", exponential, {"x": 3.5}),
    ("answer missing", exponential, {}),
])

table("growth_doubling_time", doubling_time_percent_check, [
    ("periods wrong", {"r": 7.0}, {"doubling_time": 10.5, "rule_of_70_estimate": 10.0}),
    ("estimate wrong", {"r": 7.0}, {"doubling_time": 10.244768351058719, "rule_of_70_estimate": 11.0}),
])

continuous = {"n0": 500.0, "k": 0.03, "t": 10.0}
table("growth_continuous", continuous_growth_check, [
    ("true answer", continuous, {"amount": 674.9294037880015}),
    ("rounded answer", continuous, {"amount": 675.0}),
])

decay = {"n0": 80.0, "half_life": 5.0, "t": 15.0}
table("growth_half_life", half_life_remaining_check, [
    ("true answer", decay, {"remaining": 10.0, "fraction": 0.125}),
    ("remaining 11", decay, {"remaining": 11.0, "fraction": 0.125}),
])


# ---------------------------------------------------------------------------
# logarithms.cpp


def log_evaluate_check(i, o):
    ln_x = math.log(i["x"])
    return scaled_gap(ln_x - o["value"] * math.log(i["b"]), ln_x)


def log_laws_combine_check(i, o):
    pu, qv = i["p"] * i["u"], i["q"] * i["v"]
    return abs(o["value"] - (pu + qv)) / max(1.0, abs(pu) + abs(qv))


def log_equation_linear_argument_check(i, o):
    with mpmath.workdps(40):
        power = mpmath.mpf(i["b"]) ** mpmath.mpf(i["k"])
        cx = mpmath.mpf(i["c"]) * mpmath.mpf(o["x"])
        gap = (cx + mpmath.mpf(i["d"])) - power
        return float(scaled_gap(gap, cx, i["d"], power))


table("logarithms_evaluate", log_evaluate_check, [
    ("true answer", {"b": 2.0, "x": 32.0}, {"value": 5.0}),
    ("5.1 for 5", {"b": 2.0, "x": 32.0}, {"value": 5.1}),
])

laws = {"u": 2.0, "v": 3.0, "p": 2.0, "q": 1.0}
table("logarithms_laws", log_laws_combine_check, [
    ("true answer", laws, {"value": 7.0}),
    ("7.5 for 7", laws, {"value": 7.5}),
])

log_equation = {"b": 2.0, "c": 3.0, "d": 1.0, "k": 4.0}
table("logarithms_equation", log_equation_linear_argument_check, [
    ("true answer", log_equation, {"x": 5.0}),
    ("5.5 for 5", log_equation, {"x": 5.5}),
    ("argument not positive", log_equation, {"x": -1.0}),
    ("argument cancelling", {"b": 24.812, "c": 6.0, "d": 11.0, "k": -6.0}, {"x": -1.8333333326115565},
     "c*x + d cancels to about 4e-9; b^k is 4.3e-9."),
    ("the true answer there", {"b": 24.812, "c": 6.0, "d": 11.0, "k": -6.0}, {"x": -1.8333333326190375}),
    ("power beyond the doubles", {"b": 10.0, "c": 1e300, "d": 0.0, "k": 305.0}, {"x": 100000.0}),
    ("power below the doubles", {"b": 10.0, "c": 1.0, "d": 5.0, "k": -400.0}, {"x": -5.0}),
])


# ---------------------------------------------------------------------------
# lines.cpp


def distance_point_to_line_check(i, o):
    a, b, c, x0, y0 = (exact_binary(i[k]) for k in ("a", "b", "c", "x0", "y0"))
    size = abs(a * x0 + b * y0 + c)
    norm = math.hypot(i["a"], i["b"])
    gap = exact_binary(o["distance"]) * exact_binary(norm) - size
    return float(scaled_gap(gap, size))


def line_intercepts_check(i, o):
    a, b, c = (exact_binary(i[name]) for name in ("a", "b", "c"))
    x, y, slope = (exact_binary(o[name]) for name in ("x_intercept", "y_intercept", "slope"))
    gaps = abs(a * x - c) + abs(b * y - c)
    intercept_part = gaps / max(1.0, abs(c))
    slope_part = abs(slope * b + a) / max(1.0, abs(a))
    return float(intercept_part + slope_part)


point = {"x0": 1.0, "y0": 2.0, "a": 3.0, "b": 4.0, "c": -5.0}
table("lines_distance", distance_point_to_line_check, [
    ("true answer", point, {"distance": 1.2}),
    ("1.3 for 1.2", point, {"distance": 1.3}),
    ("far point", {"x0": 1e10, "y0": 1e10, "a": 1.0, "b": 1.0, "c": 1.0}, {"distance": 14142135624.438057}),
    ("steep line", {"x0": 1.0, "y0": 2.0, "a": 1e9, "b": 4.0, "c": -5.0}, {"distance": 1.000000003},
     "The foot of the perpendicular lies where a*x cancels x0."),
    ("huge norm", {"x0": 1.0, "y0": 0.0, "a": 1e200, "b": 0.0, "c": 0.0}, {"distance": 1.0}),
    ("tiny norm", {"x0": 1.0, "y0": 0.0, "a": 1e-200, "b": 0.0, "c": 0.0}, {"distance": 1.0}),
])

intercepts = {"a": 2.0, "b": 3.0, "c": 12.0}
table("lines_intercepts", line_intercepts_check, [
    ("true answer", intercepts, {"x_intercept": 6.0, "y_intercept": 4.0, "slope": -0.6666666666666666}),
    ("x intercept 6.5", intercepts, {"x_intercept": 6.5, "y_intercept": 4.0, "slope": -0.6666666666666666}),
    ("c the largest double", {"a": 2.0, "b": 3.0, "c": 1.7976931348623157e308},
     {"x_intercept": 8.988465674311579e+307, "y_intercept": 5.992310449541053e+307, "slope": -0.6666666666666666},
     "b * y passes the largest double by its rounding: the check works on exact values."),
])


# ---------------------------------------------------------------------------
# graphs.cpp


def inverse_linear_function_check(i, o):
    a, b = exact_binary(i["a"]), exact_binary(i["b"])
    slope_term = abs(a * exact_binary(o["inv_slope"]) - 1)
    intercept_term = scaled_gap(a * exact_binary(o["inv_intercept"]) + b, b, 0.0)
    r = slope_term + intercept_term
    if i.get("y") is None:
        return float(r)
    if "value" not in o:
        return float(r + 1.0)
    y = exact_binary(i["y"])
    return float(r + scaled_gap(a * exact_binary(o["value"]) + b - y, y, b))


def graph_transformation_point_check(i, o):
    B, h, k, A = i.get("B", 1.0), i.get("h", 0.0), i.get("k", 0.0), i.get("A", 1.0)
    x0, y0 = i["x0"], i["y0"]
    eB = exact_binary(B)
    x_term, h_term = exact_binary(o["x_new"]) * eB, exact_binary(h) * eB
    e_x = scaled_gap((x_term - h_term) - exact_binary(x0), x_term, h_term, x0)
    stretched = exact_binary(A) * exact_binary(y0)
    e_y = scaled_gap((exact_binary(o["y_new"]) - stretched) - exact_binary(k), o["y_new"], stretched, k)
    return float(e_x + e_y)


plain = {"a": 3.0, "b": -6.0}
asked = {"a": 3.0, "b": -6.0, "y": 9.0}
table("graphs_inverse_linear", inverse_linear_function_check, [
    ("true answer", asked, {"inv_slope": 1.0 / 3, "inv_intercept": 2.0, "value": 5.0}),
    ("slope 0.3", plain, {"inv_slope": 0.3, "inv_intercept": 2.0}),
    ("value 5.5", asked, {"inv_slope": 1.0 / 3, "inv_intercept": 2.0, "value": 5.5}),
    ("value missing", asked, {"inv_slope": 1.0 / 3, "inv_intercept": 2.0}),
    ("b the largest double", {"a": 3.0, "b": 1.7976931348623157e308},
     {"inv_slope": 1.0 / 3, "inv_intercept": -5.992310449541053e+307}),
])

transformation = {"x0": 2.0, "y0": 5.0, "A": 3.0, "B": 2.0, "h": 1.0, "k": 4.0}
table("graphs_transformation", graph_transformation_point_check, [
    ("true answer", transformation, {"x_new": 2.0, "y_new": 19.0}),
    ("x off", transformation, {"x_new": 2.5, "y_new": 19.0}),
    ("large B", {"x0": 2.0, "y0": 5.0, "A": 3.0, "B": 1e9, "h": 1.0, "k": 4.0}, {"x_new": 1.000000002, "y_new": 19.0},
     "x_new - h cancels; its terms x_new*B and h*B are 1e9."),
    ("identity", {"x0": 3.0, "y0": 1.0}, {"x_new": 3.0, "y_new": 1.0},
     "Absent, A and B are 1 and h and k are 0 for the check too."),
])


# ---------------------------------------------------------------------------
# ratios.cpp


def ratio_split_check(i, o):
    terms = [i["a"], i["b"]] + ([i["c"]] if i.get("c") is not None else [])
    shares = []
    for k in range(len(terms)):
        share = o.get("part%d" % (k + 1))
        if share is None:
            return 1.0
        shares.append(share)
    residual = relative_residual(sum(shares), i["total"])
    first_rate = shares[0] / terms[0]
    for k in range(1, len(terms)):
        residual = residual + relative_residual(first_rate, shares[k] / terms[k])
    return residual


POSITIONS = ["first numerator", "first denominator", "second numerator", "second denominator"]


def proportion_solve_check(i, o):
    k = POSITIONS.index(i["position"])
    slots = [i["p"], i["q"], i["r"]]
    slots = slots[:k] + [None] + slots[k:]
    slots[k] = o["x"]
    left, right = slots[0] * slots[3], slots[2] * slots[1]
    if math.isfinite(left) and math.isfinite(right):
        return relative_residual(left, right)
    return relative_residual(slots[0] / slots[1], slots[2] / slots[3])


def unit_rate_compare_check(i, o):
    def rate_residual(rate, quantity, amount):
        recomputed = exact_binary(o[rate]) * exact_binary(i[quantity])
        return float(exact_gap(recomputed, exact_binary(i[amount])))

    residual = rate_residual("unit_rate_1", "n1", "c1")
    if i.get("n2") is None:
        return residual
    if "unit_rate_2" not in o:
        return 1.0
    both = residual + rate_residual("unit_rate_2", "n2", "c2")
    e = {name: exact_fraction(i[name]) for name in ("c1", "n2", "c2", "n1")}
    difference = e["c1"] * e["n2"] - e["c2"] * e["n1"]
    expected = "first" if difference < 0 else "second" if 0 < difference else "equal"
    return both + (o.get("better") != expected)


def shares(*values):
    return {"part%d" % (k + 1): v for k, v in enumerate(values)}


two_terms = {"total": 120.0, "a": 3.0, "b": 5.0}
three_terms = {"total": 100.0, "a": 1.0, "b": 2.0, "c": 4.0}
table("ratios_split", ratio_split_check, [
    ("true shares", two_terms, shares(45.0, 75.0)),
    ("second share one too many", two_terms, shares(45.0, 76.0)),
    ("sum right, proportions wrong", three_terms, shares(20.0, 40.0, 40.0)),
    ("third share missing", three_terms, shares(20.0, 40.0)),
    ("total missing", {"a": 3.0, "b": 5.0}, shares(45.0, 75.0)),
    ("share times term past the doubles", {"total": 1e308, "a": 3.0, "b": 5.0}, shares(3.75e307, 6.25e307),
     "Compared as share / term, which 6.25e307 * 3 would overflow."),
])

proportion = {"p": 3.0, "q": 4.0, "r": 20.0, "position": "second numerator"}
table("ratios_proportion", proportion_solve_check, [
    ("true answer", proportion, {"x": 15.0}),
    ("16 for 15", proportion, {"x": 16.0}),
    ("answer missing", proportion, {}),
    ("cross product past the doubles", {"p": 3.0, "q": 4.0, "r": 1e308, "position": "second numerator"},
     {"x": 7.5e307}, "3 * 1e308 overflows: the two ratios are compared instead."),
])


def offers(rate1, rate2, better):
    answer = {"unit_rate_1": rate1, "unit_rate_2": rate2}
    if better is not None:
        answer["better"] = better
    return answer


two_offers = {"n1": 12.0, "c1": 30.0, "n2": 20.0, "c2": 45.0}
table("ratios_unit_rate", unit_rate_compare_check, [
    ("true answer", two_offers, offers(2.5, 2.25, "second")),
    ("wrong verdict", two_offers, offers(2.5, 2.25, "first")),
    ("verdict missing", two_offers, offers(2.5, 2.25, None)),
    ("wrong second rate", two_offers, offers(2.5, 2.3, "second")),
    ("second rate missing", two_offers, {"unit_rate_1": 2.5}),
    ("one offer, wrong rate", {"n1": 6.0, "c1": 4.5}, {"unit_rate_1": 0.8}),
    ("an amount the largest double", {"n1": 12.0, "c1": 1.7976931348623157e308},
     {"unit_rate_1": 1.4980776123852632e+307}),
])


# ---------------------------------------------------------------------------
# arithmetic.cpp: percentages, fractions and the order of operations


def hundredfold_residual(answer, factor, base):
    lhs, rhs = answer * factor, 100 * base
    if math.isfinite(lhs) and math.isfinite(rhs):
        return relative_residual(lhs, rhs)
    return relative_residual((answer / 100) * factor, base)


def product_residual(i, o, output, given, base):
    return hundredfold_residual(o[output], i[given], i[base])


def what_percent_check(i, o):
    return product_residual(i, o, "percent", "whole", "part")


def percent_of_what_check(i, o):
    return product_residual(i, o, "whole", "p", "part")


def percent_of_number_check(i, o):
    lhs, rhs = o["result"] * 100, i["p"] * i["x"]
    if math.isfinite(lhs) and math.isfinite(rhs):
        return relative_gap(lhs, rhs)
    return relative_gap(o["result"], (i["p"] / 100) * i["x"])


def percent_change_check(i, o):
    old, new = i["old"], i["new"]
    r1 = hundredfold_residual(o["percent_change"], old, new - old)
    r2 = relative_residual(o["difference"], new - old)
    expected = "increase" if old < new else "decrease" if new < old else "no change"
    return r1 + r2 + (o["direction"] != expected)


change_inputs = {"old": 80.0, "new": 100.0}


def change(percent, difference, direction):
    return {"percent_change": percent, "difference": difference, "direction": direction}


table("percent_checks", None, [
    ("percent 16 of 12/80", what_percent_check, {"part": 12.0, "whole": 80.0}, {"percent": 16.0}),
    ("whole 121 from 18 at 15%", percent_of_what_check, {"part": 18.0, "p": 15.0}, {"whole": 121.0}),
    ("result 12.5 for 15% of 80", percent_of_number_check, {"p": 15.0, "x": 80.0}, {"result": 12.5},
     "Scaled by p × x alone: 50 / 1200, not 50 / 1250."),
    ("wrong direction word", percent_change_check, change_inputs, change(25.0, 20.0, "decrease")),
    ("wrong percent change", percent_change_check, change_inputs, change(26.0, 20.0, "increase")),
    ("wrong difference", percent_change_check, change_inputs, change(25.0, 21.0, "increase")),
    ("missing difference", percent_change_check, change_inputs, {"percent_change": 25.0}),
    ("missing input", what_percent_check, {"part": 12.0}, {"percent": 15.0}),
    ("15% of 2e307", percent_of_number_check, {"p": 15.0, "x": 2e307}, {"result": 3e306},
     "p * x overflows: the result is compared with p / 100 * x."),
    ("15% of 2e307, wrong", percent_of_number_check, {"p": 15.0, "x": 2e307}, {"result": 3.1e306}),
    ("from 1e308 to 100", percent_change_check, {"old": 1e308, "new": 100.0}, change(-100.0, -1e308, "decrease"),
     "100 * (new - old) overflows: compared a hundred times smaller."),
])




def fraction_arithmetic_check(i, o):
    a, b, c, d = (int(i[name]) for name in ("a", "b", "c", "d"))
    formulas = {"+": (a * d + c * b, b * d), "-": (a * d - c * b, b * d), "*": (a * c, b * d), "/": (a * d, b * c)}
    en, ed = formulas[i["op"]]
    n, dd = o["numerator"], o["denominator"]
    if dd <= 0 or n != int(n) or dd != int(dd) or math.gcd(int(n), int(dd)) != 1:
        return 1.0
    cross = relative_gap(n * ed, en * dd)
    return cross + relative_residual(o["value"], n / dd)


def fraction_answer(numerator, denominator, value):
    return {"numerator": numerator, "denominator": denominator, "value": value}


fraction_sum = {"a": 3, "b": 4, "c": 5, "d": 6, "op": "+"}
table("fractions_arithmetic", fraction_arithmetic_check, [
    ("true answer", fraction_sum, fraction_answer(19.0, 12.0, 1.5833333333333333)),
    ("not reduced", fraction_sum, fraction_answer(38.0, 24.0, 1.5833333333333333)),
    ("negative denominator", fraction_sum, fraction_answer(-19.0, -12.0, 1.5833333333333333)),
    ("numerator not whole", fraction_sum, fraction_answer(19.5, 12.0, 1.625)),
    ("wrong numerator", fraction_sum, fraction_answer(23.0, 12.0, 1.9166666666666667)),
    ("wrong value", fraction_sum, fraction_answer(19.0, 12.0, 1.5)),
    ("numerator not a number", fraction_sum, fraction_answer(NAN, 12.0, 1.5)),
    ("unknown operation", {"a": 3, "b": 4, "c": 5, "d": 6, "op": "%"}, fraction_answer(19.0, 12.0, 1.5833333333333333)),
])

# The exact values the formula reader gives the expressions: a Fraction for
# rational arithmetic, a float once a power leaves the rationals; "2^65" it
# refuses (no entry).
ARITHMETIC = {"1/3": Fraction(1, 3), "2^0.5": 2 ** 0.5, "2^53 + 1": Fraction(2) ** 53 + 1}


def order_of_operations_check(i, o):
    exact = ARITHMETIC[i["expression"]]
    residual = relative_residual(o["value"], float(exact))
    if not isinstance(exact, Fraction):
        return float(residual)
    numerator = o.get("numerator")
    if numerator is None:
        return 1.0
    denominator = o["denominator"]
    if denominator <= 0:
        return 1.0
    return float(residual + parts_gap(numerator, denominator, exact))


def parts(value, numerator, denominator):
    return {"value": value, "numerator": numerator, "denominator": denominator}


third = {"expression": "1/3"}
root = {"expression": "2^0.5"}
past_doubles = {"expression": "2^53 + 1"}
table("order_of_operations", order_of_operations_check, [
    ("true answer", third, parts(1.0 / 3.0, 1.0, 3.0)),
    ("value off", third, parts(0.33, 1.0, 3.0)),
    ("numerator off", third, parts(1.0 / 3.0, 2.0, 3.0)),
    ("parts missing", third, {"value": 1.0 / 3.0}),
    ("zero denominator", third, parts(1.0 / 3.0, 1.0, 0.0)),
    ("negative denominator", third, parts(1.0 / 3.0, -1.0, -3.0)),
    ("denominator missing", third, {"value": 1.0 / 3.0, "numerator": 1.0}),
    ("numerator not a number", third, parts(1.0 / 3.0, NAN, 3.0)),
    ("value missing", third, {}),
    ("rounded parts", past_doubles, parts(9007199254740992.0, 9007199254740992.0, 1.0),
     "The numerator 2^53 + 1 travels as 2^53: the loss enters the residual."),
    ("inexact value", root, {"value": 1.4142135623730951}),
    ("inexact value off", root, {"value": 1.5}),
    ("inexact value with parts", root, parts(1.4142135623730951, 7.0, 5.0),
     "An inexact value needs no parts, and the parts it has are not read."),
    ("expression the reader refuses", {"expression": "2^65"}, {"value": 0.0}),
])


# ---------------------------------------------------------------------------
# counting.cpp: the outputs' exact binary values against the factorials


def counting_choices_check(i, o):
    n, k = int(i["n"]), int(i["k"])
    c, p = Fraction(o["combinations"]), Fraction(o["permutations"])
    r1 = exact_gap(c * math.factorial(k), p)
    r2 = exact_gap(p * math.factorial(n - k), math.factorial(n))
    return float(max(r1, r2))


def counts(combinations, permutations):
    return {"combinations": combinations, "permutations": permutations}


ten_three = {"n": 10.0, "k": 3.0}
table("counting_choices", counting_choices_check, [
    ("true counts", ten_three, counts(120.0, 720.0)),
    ("combinations one too many", ten_three, counts(121.0, 720.0)),
    ("permutations one too many", ten_three, counts(120.0, 721.0)),
    ("counts missing", ten_three, {}),
    ("rounded counts of 170 and 170", {"n": 170.0, "k": 170.0}, counts(1.0, 7.257415615307999e306),
     "Python's fractions on the doubles' exact values give these residuals."),
    ("rounded counts of 170 and 85", {"n": 170.0, "k": 85.0}, counts(9.144841845131556e49, 2.5761971587279526e178)),
])


# ---------------------------------------------------------------------------
# equations.cpp


def rational_equation_check(i, o):
    A, B, C, D, X = (exact_binary(v) for v in (i["a"], i["b"], i["c"], i["d"], o["x"]))
    gap = A * (X + D) - C * (X + B)
    terms = [float(abs(t)) for t in (A * X, A * D, C * X, C * B)]
    return float(scaled_gap(gap, *terms))


def radical_solution_error(a, b, c, d, x):
    A, B, C, D, X = (exact_binary(v) for v in (a, b, c, d, x))
    right = float(C * X + D)
    cx = float(C * X)
    if right < -1e-12 * max(1.0, abs(cx), abs(d)):
        return None
    square = (C * X + D) * (C * X + D)
    gap = (A * X + B) - square
    spread = abs(cx) * max(abs(right), 2.220446049250313e-16 * abs(cx))
    return float(scaled_gap(gap, float(A * X), b, float(square), spread))


def radical_root_count(a, b, c, d):
    a, b, c, d = (exact_fraction(v) for v in (a, b, c, d))
    u, v, w = c * c, 2 * c * d - a, d * d - b
    if u == 0:
        return 0 if v == 0 else 1
    discriminant = v ** 2 - 4 * u * w
    return 0 if discriminant < 0 else 1 if discriminant == 0 else 2


def radical_equation_check(i, o):
    g = (i["a"], i["b"], i["c"], i["d"])
    solutions = o["solutions"]
    if o["count"] != len(solutions):
        return 1.0
    worst = 0.0
    for x in solutions:
        error = radical_solution_error(*g, x)
        if error is None:
            return 1.0
        worst = max(worst, error)
    extraneous = o.get("extraneous")
    listed = len(solutions) + (0 if extraneous is None else len(extraneous))
    if listed != radical_root_count(*g):
        return 1.0
    return worst


rational = {"a": 3.0, "b": 1.0, "c": 2.0, "d": -4.0}
table("equations_rational", rational_equation_check, [
    ("true answer", rational, {"x": 14.0}),
    ("off by 0.5", rational, {"x": 14.5}),
    ("an excluded value", rational, {"x": 4.0}),
    ("the other excluded value", rational, {"x": -1.0}),
    ("x + d cancelling", {"a": 1e9, "b": 1.0, "c": 2.0, "d": -4.0}, {"x": 4.00000001000000002},
     "a(x + d) is about 10 beside terms of 4e9."),
])


def radical_roots(count, solutions, extraneous):
    return {"count": count, "solutions": solutions, "extraneous": extraneous}


radical = {"a": 2.0, "b": 3.0, "c": 1.0, "d": 0.0}
table("equations_radical", radical_equation_check, [
    ("true answer", radical, radical_roots(1.0, [3.0], [-1.0])),
    ("count disagrees", radical, radical_roots(2.0, [3.0], [-1.0])),
    ("extraneous root left out", radical, radical_roots(1.0, [3.0], [])),
    ("solution off by 0.001", radical, radical_roots(1.0, [3.001], [-1.0])),
    ("extraneous root kept", radical, radical_roots(2.0, [-1.0, 3.0], [])),
    ("radicand negative", radical, radical_roots(1.0, [-2.0], [-1.0])),
    ("extraneous list missing", radical, {"count": 1.0, "solutions": [3.0]}),
])


# ---------------------------------------------------------------------------
# functions.cpp: the formula reader's exact values, restated as Python
# functions of the exact decimal x


FORMULAS = {
    "2x^2 - 3x + 1": lambda x: 2 * x ** 2 - 3 * x + 1,
    "x^2 + 1": lambda x: x ** 2 + 1,
    "2x - 3": lambda x: 2 * x - 3,
    "2x + 1": lambda x: 2 * x + 1,
    "x^2 - 1": lambda x: x ** 2 - 1,
}


def read_at(formula, x):
    """The reader's value: exact for a decimal x; "1/(x-3)" at 3 it refuses."""
    exact_x = x if isinstance(x, Fraction) else exact_fraction(x)
    return FORMULAS[formula](exact_x)


def evaluate_function_check(i, o):
    exact = read_at(i["expression"], i["x"])
    residual = relative_residual(o["value"], float(exact))
    if not isinstance(exact, Fraction) or not o.get("denominator"):
        return residual
    return residual + float(parts_gap(o["numerator"], o["denominator"], exact))


def composite_function_value_check(i, o):
    inner, outer = (i["g"], i["f"]) if i["order"] == "f(g(x))" else (i["f"], i["g"])
    u = read_at(inner, i["x"])
    v = read_at(outer, u if isinstance(u, Fraction) else float(u))
    return relative_residual(o["inner"], float(u)) + relative_residual(o["value"], float(v))


def piecewise_evaluate_check(i, o):
    x, c = i["x"], i["c"]
    left = x < c if i["left_rel"] == "<" else x <= c
    if o["piece"] != (1.0 if left else 2.0):
        return 1.0
    return relative_residual(o["value"], float(read_at(i["e1" if left else "e2"], x)))


def domain_parts(a, b, c, d, strict):
    boundary = -exact_fraction(b) / exact_fraction(a)
    opens_right = 0 < a
    removed = None
    if c != 0:
        x = -exact_fraction(d) / exact_fraction(c)
        beyond = boundary < x if opens_right else x < boundary
        if beyond or (not strict and x == boundary):
            removed = x
    side = (">" if strict else ">=") if opens_right else ("<" if strict else "<=")
    text = lambda v: format(float(v), ".10g")
    at_end = removed is not None and removed == boundary
    if opens_right:
        left = "(" if strict or at_end else "["
        if removed is None or at_end:
            domain = left + text(boundary) + ", inf)"
        else:
            domain = left + text(boundary) + ", " + text(removed) + ") U (" + text(removed) + ", inf)"
    else:
        right = ")" if strict or at_end else "]"
        if removed is None or at_end:
            domain = "(-inf, " + text(boundary) + right
        else:
            domain = "(-inf, " + text(removed) + ") U (" + text(removed) + ", " + text(boundary) + right
    return boundary, side, removed, domain


def linear_gap(p, q, v, scale_by_product):
    pv = p * v
    scale = max(1.0, abs(q), abs(pv)) if scale_by_product else max(1.0, abs(q))
    return abs(pv + q) / scale


def domain_sqrt_over_linear_check(i, o):
    a, b, c, d = i["a"], i["b"], i["c"], i["d"]
    _, side, removed, domain = domain_parts(a, b, c, d, bool(i.get("root_in_denominator")))
    residual = linear_gap(a, b, o["boundary"], True) + ((o["side"] != side) + (o["domain"] != domain))
    excluded = o["excluded"]
    if (removed is None) != (excluded is None):
        return residual + 1.0
    if removed is None:
        return residual
    return residual + linear_gap(c, d, excluded, False)


quadratic_expression = {"expression": "2x^2 - 3x + 1", "x": 3.0}
table("functions_evaluate", evaluate_function_check, [
    ("true answer", quadratic_expression, {"value": 10.0, "numerator": 10.0, "denominator": 1.0}),
    ("parts wrong", quadratic_expression, {"value": 10.0, "numerator": 11.0, "denominator": 1.0}),
    ("value and parts wrong", quadratic_expression, {"value": 10.5, "numerator": 21.0, "denominator": 2.0}),
    ("no parts", quadratic_expression, {"value": 10.0, "numerator": 3.0, "denominator": 0.0},
     "A zero denominator is not read as parts."),
    ("formula unreadable", {"expression": "1/(x-3)", "x": 3.0}, {"value": 1.0}),
])

composite = {"f": "x^2 + 1", "g": "2x - 3", "x": 2.0, "order": "g(f(x))"}
table("functions_composite", composite_function_value_check, [
    ("true answer", composite, {"inner": 5.0, "value": 7.0}),
    ("the other order's answer", composite, {"inner": 1.0, "value": 2.0}),
])

piecewise = {"e1": "2x + 1", "left_rel": "<", "c": 2.0, "e2": "x^2 - 1", "x": 3.0}
table("functions_piecewise", piecewise_evaluate_check, [
    ("true answer", piecewise, {"value": 8.0, "piece": 2.0}),
    ("value 8.5", piecewise, {"value": 8.5, "piece": 2.0}),
    ("wrong piece", piecewise, {"value": 7.0, "piece": 1.0}),
])


def domain_answer(boundary, side, excluded, domain):
    return {"boundary": boundary, "side": side, "excluded": excluded, "domain": domain}


sqrt_over_linear = {"a": 1.0, "b": 3.0, "c": 1.0, "d": -1.0}
domain_text_given = "[-3, 1) U (1, inf)"
table("functions_domain", domain_sqrt_over_linear_check, [
    ("true answer", sqrt_over_linear, domain_answer(-3.0, ">=", 1.0, domain_text_given)),
    ("boundary off", sqrt_over_linear, domain_answer(-2.0, ">=", 1.0, domain_text_given)),
    ("side and text wrong", sqrt_over_linear, domain_answer(-3.0, ">", 1.0, "(-3, 1) U (1, inf)")),
    ("removed point missing", sqrt_over_linear, domain_answer(-3.0, ">=", None, domain_text_given)),
    ("removed point off", sqrt_over_linear, domain_answer(-3.0, ">=", 1.5, domain_text_given)),
    ("strict set", {"a": -1.0, "b": 5.0, "c": 0.0, "d": 1.0, "root_in_denominator": True},
     domain_answer(5.0, "<", None, "(-inf, 5)"),
     "Absent, the flag is false for the check as for the solve body."),
])


# ---------------------------------------------------------------------------
# complex.cpp


def complex_arithmetic_check(i, o):
    a, b, c, d = (exact_binary(i[k]) for k in "abcd")
    re, im = exact_binary(o["re"]), exact_binary(o["im"])

    def size2(x, y):
        return x * x + y * y

    op = i["op"]
    gap2, scale2 = 0, 1
    if op in ("+", "-"):
        er, ei = (a + c, b + d) if op == "+" else (a - c, b - d)
        gap2 = size2(re - er, im - ei)
        scale2 = max(1, size2(a, b), size2(c, d))
    elif op == "*":
        divisor = size2(c, d)
        if divisor == 0:
            gap2 = size2(re, im)
        else:
            gap2 = size2(re - (a * c - b * d), im - (a * d + b * c)) / divisor
            scale2 = max(1, size2(a, b))
    else:
        gap2 = size2((re * c - im * d) - a, (re * d + im * c) - b)
        scale2 = max(1, size2(a, b), size2(re, im) * size2(c, d))
    return math.sqrt(float(gap2 / scale2))


def modulus_argument_angle_check(i, o):
    deg = o["argument_deg"]
    m, a, b = o["modulus"], i["a"], i["b"]
    e1 = abs(m * cos_deg(deg) - a) / m
    e2 = abs(m * sin_deg(deg) - b) / m
    t = math.radians(deg)
    out_of_range = not (-180 < deg <= 180)
    e3 = abs(o["argument_rad"] - t)
    e4 = abs(((a / m) ** 2 + (b / m) ** 2) - 1)
    return (((e1 + e2) + out_of_range) + e3) + e4


def de_moivre_power_check(i, o):
    n = int(i["n"])
    x, y = exact_fraction(i["a"]), exact_fraction(i["b"])
    if n < 0:
        d = x * x + y * y
        x, y = x / d, (-y) / d
    px, py = Fraction(1), Fraction(0)
    for _ in range(abs(n)):
        px, py = px * x - py * y, px * y + py * x
    fx, fy = float(px), float(py)
    re, im = o["re"], o["im"]
    mod = math.hypot(fx, fy)
    residual = (abs(re - fx) + abs(im - fy)) / max(1.0, mod)
    modulus = o["modulus"]
    residual = residual + relative_residual(modulus, mod)
    if not mod:
        return residual
    theta = math.radians(o["argument_deg"])
    w = modulus * complex(math.cos(theta), math.sin(theta))
    return residual + abs(w - complex(re, im)) / max(1.0, mod)


def nth_root_argument(w):
    w = complex(w)
    alpha = math.degrees(math.atan2(w.imag, w.real)) % 360.0
    return 0.0 if 360.0 - 1e-9 < alpha else alpha


def complex_nth_roots_check(i, o):
    n = int(i["n"])
    roots = o["roots"]
    if len(roots) != n or o["count"] != n:
        return 1.0
    args = [nth_root_argument(w) for w in roots]
    if any(args[k + 1] <= args[k] for k in range(len(args) - 1)):
        return 1.0
    if not 0 < o["modulus"] < math.inf:
        return 1.0
    e = exponent_of(o["modulus"])
    z = complex(math.ldexp(i["a"], -n * e), math.ldexp(i["b"], -n * e))
    modulus = math.ldexp(o["modulus"], -e)
    size = abs(z)
    residual = relative_residual(modulus ** n, size)
    for w in roots:
        w = complex(math.ldexp(complex(w).real, -e), math.ldexp(complex(w).imag, -e))
        residual = max(residual, abs(w ** n - z) / size, abs(abs(w) - modulus) / modulus)
    return residual


def arithmetic(a, b, c, d, op):
    return {"a": a, "b": b, "c": c, "d": d, "op": op}


def re_im(re, im):
    return {"re": re, "im": im}


table("complex_arithmetic", complex_arithmetic_check, [
    ("quotient off", arithmetic(3.0, 2.0, 1.0, -1.0, "/"), re_im(0.5, 2.6)),
    ("product conjugated", arithmetic(2.0, -3.0, 4.0, 1.0, "*"), re_im(11.0, 10.0)),
    ("nonzero product with zero", arithmetic(1.0, 1.0, 0.0, 0.0, "*"), re_im(1.0, 1.0)),
    ("sum off", arithmetic(2.0, -3.0, 4.0, 1.0, "+"), re_im(6.0, -1.0)),
    ("sum for a difference", arithmetic(5.0, 1.0, 2.0, -4.0, "-"), re_im(7.0, -3.0)),
    ("imaginary part missing", arithmetic(5.0, 1.0, 2.0, -4.0, "-"), {"re": 3.0}),
    ("true quotient", arithmetic(3.0, 2.0, 1.0, -1.0, "/"), re_im(0.5, 2.5)),
    ("product of parts near the largest double", arithmetic(1e308, 2.0, 1.0, -1.0, "*"), re_im(1e308, -1e308),
     "(1e308 + 2i)(1 - i): dividing back by 1 - i in doubles would overflow."),
    ("quotient by the smallest subnormal", arithmetic(1e-300, 0.0, 5e-324, 0.0, "/"),
     re_im(2e23, 0.0)),
])


def modulus_argument(deg, rad):
    return {"modulus": 1.4142135623730951, "argument_deg": deg, "argument_rad": rad, "polar": ""}


minus_one_plus_i = {"a": -1.0, "b": 1.0}
table("complex_modulus_argument", modulus_argument_angle_check, [
    ("true answer", minus_one_plus_i, modulus_argument(135.0, 2.356194490192345)),
    ("radians off", minus_one_plus_i, modulus_argument(135.0, 2.0)),
    ("argument of the conjugate", minus_one_plus_i, modulus_argument(-135.0, -2.356194490192345)),
    ("argument missing", minus_one_plus_i, {"modulus": 1.4142135623730951}),
    ("near the real axis", {"a": 1e9, "b": 1.0},
     {"modulus": 1000000000.0000000005, "argument_deg": 5.729577951308232e-08, "argument_rad": 1e-09, "polar": ""},
     "cos and sin of the argument in degrees: the old arc cosine gave 0 here."),
])


def power_answer(re, im, modulus, deg):
    return {"re": re, "im": im, "modulus": modulus, "argument_deg": deg}


eighth_power = {"a": 1.0, "b": 1.0, "n": 8}
table("complex_de_moivre", de_moivre_power_check, [
    ("true answer", eighth_power, power_answer(16.0, 0.0, 16.0, 0.0)),
    ("imaginary part off", eighth_power, power_answer(16.0, 1.0, 16.0, 0.0)),
    ("argument off", eighth_power, power_answer(16.0, 0.0, 16.0, 90.0)),
    ("zero base, no angle to test", {"a": 0.0, "b": 0.0, "n": 3}, power_answer(0.0, 0.0, 0.0, 0.0)),
    ("a part far below the modulus given as 0", {"a": -1491493.2786734363, "b": -3.9858411681969845e-12, "n": 31},
     power_answer(-2.4113503693725822e+191, 0.0, 2.4113503693725822e+191, 180.0),
     "Both parts are measured against the modulus."),
])

cube_roots_of_8i = {"a": 0.0, "b": 8.0, "n": 3}
first_root = complex(1.73205080757, 1.0)
second_root = complex(-1.73205080757, 1.0)
third_root = complex(0.0, -2.0)


def nth_roots(count, roots):
    return {"modulus": 2.0, "count": count, "roots": roots}


table("complex_nth_roots", complex_nth_roots_check, [
    ("true answer", cube_roots_of_8i, nth_roots(3.0, [first_root, second_root, third_root])),
    ("count off", cube_roots_of_8i, nth_roots(2.0, [first_root, second_root, third_root])),
    ("a root short", cube_roots_of_8i, nth_roots(3.0, [first_root, second_root])),
    ("out of order", cube_roots_of_8i, nth_roots(3.0, [second_root, first_root, third_root])),
    ("last root too long", cube_roots_of_8i, nth_roots(3.0, [first_root, second_root, complex(0.0, -2.1)])),
    ("cube roots of the largest double", {"a": 1.7976931348623157e308, "b": 8.0, "n": 3},
     {"modulus": 5.643803094122288e+102, "count": 3.0,
      "roots": [complex(5.64380309412e+102, 0.0), complex(-2.82190154706e+102, 4.88767685347e+102),
                complex(-2.82190154706e+102, -4.88767685347e+102)]},
     "The roots' cubes would overflow: the roots and z are scaled by powers of two first."),
    ("square roots of the smallest subnormal", {"a": 5e-324, "b": 0.0, "n": 2},
     {"modulus": 2.2227587494850775e-162, "count": 2.0,
      "roots": [complex(2.22275874949e-162, 0.0), complex(-2.22275874949e-162, 0.0)]}),
])


# The argument key of a root, in degrees: a hair below a full turn is 0.
value_table("complex_argument_keys", [
    (cpp_value(w), cpp_double(nth_root_argument(w)))
    for w in (complex(1.0, -1e-11), complex(1.0, -1e-10), complex(-1.0, 0.0), -2.0, 3)])


# ---------------------------------------------------------------------------
# conics.cpp


def parabola_focus_directrix_check(i, o):
    m, h, k = i["m"], i.get("h", 0.0), i.get("k", 0.0)
    residual = abs(4 * o["p"] - m) / max(1.0, abs(m))
    for t in (0.5, 1.0, 2.0, -3.0):
        vertical = i["orientation"] == "vertical"
        along = t * t / m
        if vertical:
            x, y = t, along
            directrix_distance = abs(along - (o["directrix"] - k))
        else:
            x, y = along, t
            directrix_distance = abs(along - (o["directrix"] - h))
        df = math.hypot(x - (o["focus_x"] - h), y - (o["focus_y"] - k))
        e = abs(df - directrix_distance) / max(1.0, directrix_distance, abs(h), abs(k))
        residual = max(residual, e)
    return residual


def focus_distance(o, index, h, k, x, y):
    f = "f%d" % index
    return math.hypot(x - (o[f + "x"] - h), y - (o[f + "y"] - k))


def hyperbola_parameters_check(i, o):
    a, b, c, A, B = o["a"], o["b"], o["c"], i["A"], i["B"]
    c2 = c ** 2
    r = abs(c2 - A - B) / max(1.0, c2)
    r = r + relative_residual(a ** 2, A)
    r = r + relative_residual(b ** 2, B)
    r = r + relative_residual(o["eccentricity"] * a, c)
    horizontal = i["orientation"] == "horizontal"
    r = r + relative_residual(o["asymptote_slope"], b / a if horizontal else a / b)
    h, k = i["h"], i["k"]
    for t in (0.4, 1.1, -2.0):
        sa, sb = math.sqrt(A), math.sqrt(B)
        if horizontal:
            x, y = sa * math.cosh(t), sb * math.sinh(t)
        else:
            x, y = sb * math.sinh(t), sa * math.cosh(t)
        d1, d2 = focus_distance(o, 1, h, k, x, y), focus_distance(o, 2, h, k, x, y)
        r = r + abs(abs(d1 - d2) - 2 * a) / max(1.0, a, d1, d2, abs(h), abs(k))
    return r


def ellipse_parameters_check(i, o):
    h, k, A, B = i["h"], i["k"], i["A"], i["B"]
    a = o["a"]
    a2, b2, c = a ** 2, o["b"] ** 2, o["c"]
    r = relative_residual(c ** 2, abs(A - B))
    r = r + relative_residual(a2, max(A, B))
    r = r + relative_residual(b2, min(A, B))
    r = r + relative_residual(o["eccentricity"] * a, c)
    for t in (0.3, 1.7, 4.0):
        x = math.sqrt(A) * math.cos(t)
        y = math.sqrt(B) * math.sin(t)
        total = focus_distance(o, 1, h, k, x, y) + focus_distance(o, 2, h, k, x, y)
        r = r + abs(total - 2 * a) / max(1.0, a, abs(h), abs(k))
    return r


def parabola(p, fx, fy, directrix, vx, vy):
    return {"p": p, "focus_x": fx, "focus_y": fy, "directrix": directrix, "vertex_x": vx, "vertex_y": vy}


vertical = {"orientation": "vertical", "m": 12.0}
horizontal = {"orientation": "horizontal", "m": -8.0, "h": 3.0, "k": 1.0}
table("conics_parabola", parabola_focus_directrix_check, [
    ("vertex absent, read as the origin", vertical, parabola(3.0, 0.0, 3.0, -3.0, 0.0, 0.0)),
    ("focus one too high", vertical, parabola(3.0, 0.0, 4.0, -3.0, 0.0, 0.0)),
    ("p off", vertical, parabola(3.5, 0.0, 3.0, -3.0, 0.0, 0.0)),
    ("the vertical answer for a horizontal axis", horizontal, parabola(-2.0, 3.0, -1.0, 3.0, 3.0, 1.0)),
    ("directrix missing", vertical, {"p": 3.0, "focus_x": 0.0, "focus_y": 3.0}),
    ("vertex far from the origin", {"orientation": "vertical", "m": 9.0, "h": 1.971220641276143e-10,
                                    "k": -1652413663.9734075},
     parabola(2.25, 1.971220641276143e-10, -1652413661.7234075, -1652413666.2234075, 1.971220641276143e-10,
              -1652413663.9734075),
     "The points and the focus are taken relative to the vertex."),
])


def hyperbola(slope, f2x):
    return {"a": 4.0, "b": 3.0, "c": 5.0, "eccentricity": 1.25, "asymptote_slope": slope, "f1x": -5.0, "f1y": 0.0,
            "f2x": f2x, "f2y": 0.0}


hyperbola_inputs = {"h": 0.0, "k": 0.0, "A": 16.0, "B": 9.0, "orientation": "horizontal"}
table("conics_hyperbola", hyperbola_parameters_check, [
    ("true answer", hyperbola_inputs, hyperbola(0.75, 5.0)),
    ("second focus off", hyperbola_inputs, hyperbola(0.75, 6.0)),
    ("slope of the vertical form", hyperbola_inputs, hyperbola(4.0 / 3.0, 5.0)),
    ("centre far from the origin", {"h": 1e9, "k": 0.0, "A": 16.0, "B": 9.0, "orientation": "horizontal"},
     {"a": 4.0, "b": 3.0, "c": 5.0, "eccentricity": 1.25, "asymptote_slope": 0.75, "f1x": 999999995.0, "f1y": 0.0,
      "f2x": 1000000005.0, "f2y": 0.0}),
])


def ellipse(c, f1x, f1y, f2x, f2y):
    return {"a": 5.0, "b": 3.0, "c": c, "eccentricity": 0.8, "f1x": f1x, "f1y": f1y, "f2x": f2x, "f2y": f2y,
            "orientation": "horizontal"}


ellipse_inputs = {"h": 0.0, "k": 0.0, "A": 25.0, "B": 9.0}
table("conics_ellipse", ellipse_parameters_check, [
    ("true answer", ellipse_inputs, ellipse(4.0, -4.0, 0.0, 4.0, 0.0)),
    ("c off", ellipse_inputs, ellipse(3.0, -4.0, 0.0, 4.0, 0.0)),
    ("foci on the minor axis", ellipse_inputs, ellipse(4.0, 0.0, -4.0, 0.0, 4.0)),
    ("centre far from the origin", {"h": 1e8, "k": 0.0, "A": 25.0, "B": 9.0},
     ellipse(4.0, 99999996.0, 0.0, 100000004.0, 0.0)),
])


# ---------------------------------------------------------------------------
# inequalities.cpp


def relative_sum(terms):
    size = sum(abs(t) for t in terms)
    return abs(sum(terms)) / (size if size else 1.0)


def region_word(between):
    return "between" if between else "outside"


def quadratic_inequality_check(i, o):
    a, b, c, rel = i["a"], i["b"], i["c"], i["rel"]
    r1, r2 = o["r1"], o["r2"]
    r = 0.0
    for x in (r1, r2):
        r = max(r, relative_sum([a * x * x, b * x, c]))
    ratio = b / a
    vieta = scaled_gap(r1 + r2 + ratio, ratio, r1, r2)
    between = (rel in ("<", "<=")) == (0 < a)
    flags = (r2 <= r1) + (o["region"] != region_word(between))
    return sum([r, vieta, flags])


def abs_linear_inequality_check(i, o):
    a, b, c, rel = i["a"], i["b"], i["c"], i["rel"]
    lower, upper = o["lower"], o["upper"]
    m = max(1.0, c, abs(a * lower), abs(a * upper), abs(b))
    at_lower, at_upper = a * lower + b, a * upper + b
    t1 = abs(abs(at_lower) - c) / m
    t2 = abs(abs(at_upper) - c) / m
    t3 = abs(at_lower + at_upper) / m
    flags = (upper < lower) + (o["region"] != region_word(rel in ("<", "<=")))
    return sum([t1 + t2, t3, flags])


def points(low_key, low, high_key, high, region):
    return {low_key: low, high_key: high, "region": region, "solution": ""}


upward = {"a": 1.0, "b": -5.0, "c": 6.0, "rel": "<"}
downward = {"a": -1.0, "b": 0.0, "c": 4.0, "rel": ">"}
table("inequalities_quadratic", quadratic_inequality_check, [
    ("true roots", upward, points("r1", 2.0, "r2", 3.0, "between")),
    ("larger root off by 0.001", upward, points("r1", 2.0, "r2", 3.001, "between")),
    ("roots swapped", upward, points("r1", 3.0, "r2", 2.0, "between")),
    ("wrong region", upward, points("r1", 2.0, "r2", 3.0, "outside")),
    ("negative a, between", downward, points("r1", -2.0, "r2", 2.0, "between")),
    ("negative a, wrong region", downward, points("r1", -2.0, "r2", 2.0, "outside")),
    ("relation missing", {"a": 1.0, "b": -5.0, "c": 6.0}, points("r1", 2.0, "r2", 3.0, "between")),
    ("large roots of opposite signs", {"a": -1.0434610092488755e-09, "b": -1.9433331482695658e-11,
                                        "c": 6298735384.39108, "rel": ">="},
     points("r1", -2456906159.210485, "r2", 2456906159.1918616, "between"),
     "Their sum, -b/a = -0.0186, is measured against the roots."),
])

abs_linear = {"a": 2.0, "b": 3.0, "c": 7.0, "rel": "<"}
table("inequalities_abs_linear", abs_linear_inequality_check, [
    ("true points", abs_linear, points("lower", -5.0, "upper", 2.0, "between")),
    ("upper 2.5", abs_linear, points("lower", -5.0, "upper", 2.5, "between")),
    ("both shifted by 1", abs_linear, points("lower", -4.0, "upper", 3.0, "between")),
    ("points swapped", abs_linear, points("lower", 2.0, "upper", -5.0, "between")),
    ("wrong region", abs_linear, points("lower", -5.0, "upper", 2.0, "outside")),
    ("large b", {"a": -3.0, "b": -8278631062.163394, "c": 80.0, "rel": "<="},
     points("lower", -2759543714.0544646, "upper", -2759543660.7211313, "between"),
     "a*x + b cancels to -c and c from terms of 8e9."),
])


# ---------------------------------------------------------------------------
# polynomials.cpp


def strip_leading_zeros(c):
    first = 0
    while len(c) - first > 1 and c[first] == 0:
        first += 1
    return c[first:]


def synthetic_division_check(i, o):
    p = strip_leading_zeros([float(x) for x in i["coefficients"]])
    q, rem, r = o["quotient"], o["remainder"], float(i["r"])
    if len(q) + 1 != len(p):
        return 1.0
    worst = 0.0
    for k in range(len(p)):
        top = float(q[k] if k < len(q) else rem)
        shifted = r * float(q[k - 1] if k > 0 else 0.0)
        size = abs(p[k]) + abs(top) + abs(shifted)
        if size == 0.0:
            continue
        gap = abs((top - shifted) - p[k]) / size
        if math.isnan(gap):
            return gap
        worst = max(worst, gap)
    return worst


def pad(m, v):
    return [0.0] * (m - len(v)) + list(v)


def polynomial_long_division_check(i, o):
    a = strip_leading_zeros([float(x) for x in i["dividend"]])
    b = strip_leading_zeros([float(x) for x in i["divisor"]])
    q, r = [float(x) for x in o["quotient"]], [float(x) for x in o["remainder"]]
    if len(r) >= len(b) and any(r[:len(r) - len(b) + 1]):
        return 1.0
    n = len(q) + len(b) - 1 if q else 0
    m = max(n, len(r), len(a))
    worst = 0.0
    for k in range(m):
        total, size = 0.0, 0.0
        for i in range(len(q)):
            j = k + n - m - i
            if j < 0:
                break
            if j >= len(b):
                continue
            term = q[i] * b[j]
            total = total + term
            size = size + abs(term)
        rest, want = pad(m, r)[k], pad(m, a)[k]
        size = size + abs(rest) + abs(want)
        if size == 0.0:
            continue
        gap = abs((total + rest) - want) / size
        if math.isnan(gap):
            return gap
        worst = max(worst, gap)
    return worst


def divided(quotient, remainder):
    return {"quotient": quotient, "remainder": remainder}


cubic = {"coefficients": [1.0, -6.0, 11.0, -6.0], "r": 1.0}
table("polynomials_synthetic_division", synthetic_division_check, [
    ("true answer", cubic, divided([1.0, -5.0, 6.0], 0.0)),
    ("remainder off by 0.5", cubic, divided([1.0, -5.0, 6.0], 0.5)),
    ("quotient coefficient off", cubic, divided([1.0, -5.1, 6.0], 0.0)),
    ("quotient too short", cubic, divided([1.0, -5.0], 0.0)),
    ("exact 0.3 against doubles", {"coefficients": [1.0, 0.1], "r": 0.2}, divided([1.0], 0.3)),
    # A leading coefficient off by 1 beside terms of 6e18 is still off.
    ("leading coefficient off beside large terms", {"coefficients": [1.0, -6e6, 11e12, -6e18], "r": 1e6},
     divided([2.0, -5e6, 6e12], 0.0)),
])

long_division = {"dividend": [2.0, 3.0, -1.0, 5.0], "divisor": [1.0, 0.0, 1.0]}
table("polynomials_long_division", polynomial_long_division_check, [
    ("true answer", long_division, divided([2.0, 3.0], [-3.0, 2.0])),
    ("remainder off", long_division, divided([2.0, 3.0], [-3.0, 2.5])),
    ("quotient too short, padded", long_division, divided([2.0], [-3.0, 2.0])),
    ("remainder of the divisor's degree", long_division, divided([2.0, 3.0], [1.0, -3.0, 2.0])),
    ("leading zero of the remainder passes", long_division, divided([2.0, 3.0], [0.0, -3.0, 2.0])),
    ("remainder missing", long_division, {"quotient": [2.0, 3.0]}),
    # (x + 1e9)(x + 2e9) over x + 1e9: a leading 2 for 1 changes terms of 1 and
    # 1e9 beside 2e18, which a scale shared by all coefficients lets pass.
    ("leading coefficient off beside large terms", {"dividend": [1.0, 3e9, 2e18], "divisor": [1.0, 1e9]},
     divided([2.0, 2e9], [0.0])),
])


# ---------------------------------------------------------------------------
# polyroots.cpp


def cancellation_residual(terms):
    size = abs(sum(terms))
    scale = sum(abs(t) for t in terms)
    return size / (1.0 if scale == 0 else scale)


def quadratic_roots_check(i, o):
    a, b, c = i["a"], i["b"], i["c"]
    worst = 0.0
    for key in ("x1", "x2"):
        x = o[key]
        worst = max(worst, cancellation_residual([a * x * x, b * x, c]))
    return worst


def quadratic_discriminant_check(i, o):
    a, b, c = i["a"], i["b"], i["c"]
    expected = b * b - 4 * a * c
    return abs(o["discriminant"] - expected) / max(1.0, b * b + abs(4 * a * c))


def exponent_of(x):
    """e with 2^e <= |x| < 2^(e + 1), 0 for 0 (C's ilogb)."""
    return 0 if x == 0 else math.frexp(x)[1] - 1


def scaled_terms(coefficients, z, n):
    """The terms c_k z^(n - k) divided together by one power of two."""
    e = exponent_of(abs(z))
    w = z * math.ldexp(1.0, -e)
    shifts = [exponent_of(float(c)) + (n - k) * e for k, c in enumerate(coefficients)]
    top = max(s for s, c in zip(shifts, coefficients) if c != 0)
    return [math.ldexp(float(c), (n - k) * e - top) * w ** (n - k) for k, c in enumerate(coefficients)]


def roots_check(degree):
    def check(i, o):
        coefficients = [i[letter] for letter in "abcde"[:degree + 1]]
        worst = 0.0
        for k in range(1, degree + 1):
            z = complex(o["x%d" % k])
            worst = max(worst, cancellation_residual(scaled_terms(coefficients, z, degree)))
        return worst
    return check


cubic_roots = {"a": 1.0, "b": -6.0, "c": 11.0, "d": -6.0}
table("polyroots_cubic", roots_check(3), [
    ("true roots", cubic_roots, {"x1": 1.0, "x2": 2.0, "x3": 3.0}),
    ("3.1 for 3", cubic_roots, {"x1": 1.0, "x2": 2.0, "x3": 3.1}),
    ("third root missing", cubic_roots, {"x1": 1.0, "x2": 2.0}),
    ("zero root", {"a": 1.0, "b": 0.0, "c": 0.0, "d": 0.0}, {"x1": 0.0, "x2": 0.0, "x3": 0.0},
     "Every term is 0 at the root 0: the sizes sum to 0 and divide as 1.0."),
    ("a root whose cube overflows", {"a": 1e-300, "b": -6.0, "c": 11.0, "d": -6.0},
     {"x1": 6e+300, "x2": complex(0.9166666666666666, 0.39965262694272663),
      "x3": complex(0.9166666666666666, -0.39965262694272663)},
     "The terms are scaled by one power of two before they are formed."),
])

quadratic = {"a": 1.0, "b": -5.0, "c": 6.0}
table("polyroots_quadratic", quadratic_roots_check, [
    ("true roots", quadratic, {"x1": 2.0, "x2": 3.0, "discriminant": 1.0}),
    ("3.5 for 3", quadratic, {"x1": 2.0, "x2": 3.5, "discriminant": 1.0}),
])

discriminant_inputs = {"a": 2.0, "b": 1.0, "c": -3.0}
table("polyroots_discriminant", quadratic_discriminant_check, [
    ("true value", discriminant_inputs, {"discriminant": 25.0, "nature": "two distinct real roots"}),
    ("26 for 25", discriminant_inputs, {"discriminant": 26.0, "nature": "two distinct real roots"}),
])


# ---------------------------------------------------------------------------
# precalculus.cpp


def proc_polar_form_check(i, o):
    d = o["direction_deg"]
    math.radians(d)
    if not (0 <= d < 360):
        return 1.0
    m, x, y = o["magnitude"], i["x"], i["y"]
    e1 = abs(((x / m) ** 2 + (y / m) ** 2) - 1)
    e2 = abs(m * cos_deg(d) - x) / max(1.0, m)
    e3 = abs(m * sin_deg(d) - y) / max(1.0, m)
    return (e1 + e2) + e3


def rectangular_to_polar_check(i, o):
    base = proc_polar_form_check(i, {"magnitude": o["r"], "direction_deg": o["theta_deg"]})
    return base + abs(o["theta_rad"] - math.radians(o["theta_deg"]))


def plain_sum(items):
    total = 0
    for item in items:
        total = total + item
    return total


def cross_norm(a, b):
    if len(a) == 2:
        return abs(a[0] * b[1] - a[1] * b[0])
    cx = a[1] * b[2] - a[2] * b[1]
    cy = a[2] * b[0] - a[0] * b[2]
    cz = a[0] * b[1] - a[1] * b[0]
    return math.sqrt((cx ** 2 + cy ** 2) + cz ** 2)


def scaled_vector(v):
    """(2^e, v / 2^e) for the power of two at or below the largest |component|."""
    largest = max(abs(float(x)) for x in v)
    e = max(-1000, min(1000, exponent_of(largest))) if largest > 0 else 0
    return math.ldexp(1.0, e), [x * math.ldexp(1.0, -e) for x in v]


def vector_dot_angle_check(i, o):
    unit_u, a = scaled_vector(i["u"])
    unit_v, b = scaled_vector(i["v"])
    mu = math.sqrt(plain_sum([x * x for x in a]))
    mv = math.sqrt(plain_sum([x * x for x in b]))
    d = plain_sum([x * y for x, y in zip(a, b)])
    t = math.radians(o["angle_deg"])
    err = (relative_residual(o["dot"] / unit_u / unit_v, d) + relative_residual(o["mag_u"] / unit_u, mu) +
           relative_residual(o["mag_v"] / unit_v, mv))
    scale = max(1.0, mu * mv)
    err = err + abs(math.cos(t) * mu * mv - d) / scale
    return err + abs(math.sin(t) * mu * mv - cross_norm(a, b)) / scale


def polar_to_rectangular_angle_check(i, o):
    unit, theta = i["unit"], i["theta"]
    if unit == "degrees":
        cos_t, sin_t = cos_deg(theta), sin_deg(theta)
    else:
        cos_t, sin_t = math.cos(theta), math.sin(theta)
    r = i["r"]
    ex = abs(o["x"] - r * cos_t) / max(1.0, abs(r))
    ey = abs(o["y"] - r * sin_t) / max(1.0, abs(r))
    return ex + ey


def triangle_row(first, n, low, high):
    row = [first]
    for _ in range(n):
        row = [(low(row[k]) if k < len(row) else 0) + (high(row[k - 1]) if k >= 1 else 0)
               for k in range(len(row) + 1)]
    return row


def binomial_coefficient_term_check(i, o):
    power, term = int(i["n"]), int(i["k"])
    exact_a, exact_b = exact_fraction(i["a"]), exact_fraction(i["b"])
    poly = triangle_row(Fraction(1), power, lambda c: c * exact_b, lambda c: c * exact_a)
    expected = poly[term] if term < len(poly) else Fraction(0)
    row = triangle_row(1, power, lambda c: c, lambda c: c)
    binomial = row[term] if term <= power else 0
    return relative_residual(o["coefficient"], float(expected)) + relative_residual(o["binomial"], binomial)


vector = {"x": -3.0, "y": 4.0}
table("precalculus_magnitude_direction", proc_polar_form_check, [
    ("magnitude off", vector, {"magnitude": 5.5, "direction_deg": 126.86989764584402}),
    ("direction 360", vector, {"magnitude": 5.0, "direction_deg": 360.0}),
    ("direction negative", vector, {"direction_deg": -1.0}),
    ("magnitude missing", vector, {"direction_deg": 126.86989764584402}),
    ("direction near the x-axis", {"x": 3e8, "y": 4.0}, {"magnitude": 300000000.00000006,
                                                       "direction_deg": 7.639437268410976e-07},
     "cos and sin of the direction in degrees; the magnitude's square scaled by it."),
])

rectangular = {"x": 3.0, "y": -3.0}
table("precalculus_rectangular_to_polar", rectangular_to_polar_check, [
    ("theta_rad off", rectangular, {"r": 4.242640687119285, "theta_deg": 315.0, "theta_rad": 5.5}),
    ("theta_rad missing", rectangular, {"r": 4.242640687119285, "theta_deg": 315.0}),
])

plane = {"u": [3.0, 4.0], "v": [4.0, -3.0]}
table("precalculus_dot_angle", vector_dot_angle_check, [
    ("true answer", plane, {"dot": 0.0, "mag_u": 5.0, "mag_v": 5.0, "angle_deg": 90.0}),
    ("angle 80", plane, {"dot": 0.0, "mag_u": 5.0, "mag_v": 5.0, "angle_deg": 80.0}),
    ("dot missing", plane, {"mag_u": 5.0, "mag_v": 5.0, "angle_deg": 90.0}),
    ("components past the squares of the doubles", {"u": [1e300, 1e300], "v": [4.0, -3.0]},
     {"dot": 1e300, "mag_u": 1.4142135623730952e300, "mag_v": 5.0, "angle_deg": 81.86989764584402},
     "Each vector is scaled by a power of two before its squares are formed."),
])

polar_degrees = {"r": 4.0, "theta": 60.0, "unit": "degrees"}
polar_radians = {"r": 4.0, "theta": 60.0, "unit": "radians"}
table("precalculus_polar_to_rectangular", polar_to_rectangular_angle_check, [
    ("true answer", polar_degrees, {"x": 2.0000000000000004, "y": 3.4641016151377544}),
    ("snapped x", {"r": 2.0, "theta": 90.0, "unit": "degrees"}, {"x": 0.0, "y": 2.0}),
    ("x and y swapped", polar_degrees, {"x": 3.4641016151377544, "y": 2.0000000000000004}),
    ("degrees answer for radians", polar_radians, {"x": 2.0000000000000004, "y": 3.4641016151377544}),
    ("unit missing", {"r": 4.0, "theta": 60.0}, {"x": 2.0, "y": 3.0}),
    ("millions of turns", {"r": 29973944280.153328, "theta": -4794501893.934001, "unit": "degrees"},
     {"x": 12159951412.501097, "y": 27396585870.420952},
     "The degrees are reduced exactly before their sine and cosine."),
])

binomial_inputs = {"a": 2.0, "b": -1.0, "n": 5, "k": 3}
k_above_n = {"a": 1.0, "b": 1.0, "n": 3, "k": 5}
table("precalculus_binomial_term", binomial_coefficient_term_check, [
    ("true answer", binomial_inputs, {"coefficient": 80.0, "binomial": 10.0}),
    ("coefficient one too many", binomial_inputs, {"coefficient": 81.0, "binomial": 10.0}),
    ("binomial off", binomial_inputs, {"coefficient": 80.0, "binomial": 11.0}),
    ("k above n", k_above_n, {"coefficient": 0.0, "binomial": 0.0}),
    ("k above n, nonzero answer", k_above_n, {"coefficient": 1.0, "binomial": 0.0}),
])


# ---------------------------------------------------------------------------
# rounding.cpp: exact values of the decimals as written


def leading_digit_exponent(v):
    """e with 10^e <= |v| < 10^(e + 1)."""
    a = abs(Fraction(v))
    e = len(str(a.numerator)) - len(str(a.denominator))
    while a < Fraction(10) ** e:
        e -= 1
    while Fraction(10) ** (e + 1) <= a:
        e += 1
    return e


def rounding_check(unit_of):
    def check(i, o):
        exact_x = exact_fraction(i["x"])
        n = int(i["n"])
        exact_r = exact_fraction(o["rounded"])
        unit = unit_of(exact_x, n)
        gap = abs(exact_r - exact_x)
        if (exact_r / unit).denominator != 1:
            return 1.0 + float(gap)
        half = unit / 2
        if half < gap:
            return 1.0 + float(gap)
        if gap != half:
            return 0.0
        if abs(exact_r) < abs(exact_x):
            return 1.0 + float(gap)
        return 0.0
    return check


def decimal_unit(exact_x, n):
    return Fraction(10) ** -n


def significant_unit(exact_x, n):
    return Fraction(10) ** -((n - 1) - leading_digit_exponent(exact_x))


def scientific_notation_check(i, o):
    m, e = o["mantissa"], o["exponent"]
    whole_e = int(e)
    if e != whole_e:
        return 1.0
    if not (1 <= abs(m) < 10):
        return 1.0
    exact_x = exact_fraction(i["x"])
    return float(abs(exact_fraction(m) * Fraction(10) ** whole_e - exact_x) / max(Fraction(1), abs(exact_x)))


places = {"x": 2.675, "n": 2}
table("rounding_decimal_places", rounding_check(decimal_unit), [
    ("true rounding", places, {"rounded": 2.68}),
    ("tie toward zero", places, {"rounded": 2.67}),
    ("too far", places, {"rounded": 2.7}),
    ("not a multiple of the unit", places, {"rounded": 2.675}),
])

# The unit comes from the input's leading digit: 0.1 for 9.96, although the
# answer 10 has two digits before the point.
figures = {"x": 9.96, "n": 2}
table("rounding_significant_figures", rounding_check(significant_unit), [
    ("true rounding", figures, {"rounded": 10.0}),
    ("too far", figures, {"rounded": 9.9}),
    ("answer missing", figures, {}),
])


def notation(m, e):
    return {"mantissa": m, "exponent": e}


large = {"x": 45600.0}
table("rounding_scientific_notation", scientific_notation_check, [
    ("true answer", large, notation(4.56, 4.0)),
    ("wrong mantissa", large, notation(4.57, 4.0)),
    ("exponent not whole", large, notation(4.56, 4.5)),
    ("mantissa of two digits", large, notation(45.6, 3.0)),
    ("mantissa below 1", large, notation(0.456, 5.0)),
    ("exponent not a number", large, notation(4.56, NAN)),
    ("small number", {"x": 0.00072}, notation(7.3, -4.0),
     "Measured against max(1, |x|): a small number's error is absolute."),
])


# ---------------------------------------------------------------------------
# triangles.cpp


def angle_sum_gap(total, expected):
    return abs(total - expected) / expected


def unit_scale(x):
    """2^-e for the power of two 2^e at or below x, e within 1000."""
    return math.ldexp(1.0, -max(-1000, min(1000, exponent_of(x))))


def cosines_gap(x, y, z, X):
    """x^2 = (y - z)^2 + 4yz sin^2(X/2), relative to x^2, sides scaled; on
    (mantissa, exponent) pairs where a term leaves the normal doubles."""
    scale = unit_scale(max(x, y, z))
    u, v, w = x * scale, y * scale, z * scale
    unit = scaled_of(scale)
    half = scaled_sin_half_deg(X)
    difference = scaled_of(v - w)
    square = scaled_mul(scaled_mul(scaled_of(x), unit), scaled_mul(scaled_of(x), unit))
    spread = scaled_mul(scaled_mul(scaled_mul(scaled_of(4.0), scaled_mul(scaled_of(y), unit)),
                                   scaled_mul(scaled_of(z), unit)), scaled_mul(half, half))
    difference_square = scaled_mul(difference, difference)
    exact_difference = difference[0] == 0 or scaled_is_normal(difference_square)
    if not exact_difference or not all_normal(half, scaled_mul(half, half), square, spread):
        return scaled_relative_gap(square, scaled_add(difference_square, spread))
    h = sin_deg(X / 2)
    rhs = (v - w) ** 2 + ((4 * v) * w) * (h * h)
    return abs(u * u - rhs) / (u * u)


def angle_for_sine(X, rest):
    return rest if 90 <= X else X


SMALLEST_NORMAL = 2.2250738585072014e-308


def sines_gap(p, P, q, Q_sine):
    """|p sin Q - q sin P| over the larger product, sin Q of the angle Q_sine;
    on (mantissa, exponent) pairs, with no floor, where a sine or a product
    leaves the normal doubles."""
    sine_p, sine_q = scaled_sin_deg(P), scaled_sin_deg(Q_sine)
    scaled_left, scaled_right = scaled_mul(scaled_of(p), sine_q), scaled_mul(scaled_of(q), sine_p)
    if not all_normal(sine_p, sine_q, scaled_left, scaled_right):
        return scaled_relative_gap(scaled_left, scaled_right)
    left, right = p * sin_deg(Q_sine), q * sin_deg(P)
    return abs(left - right) / max(left, right, SMALLEST_NORMAL)


# Positive reals as (mantissa, exponent), as helpers/scaled.cpp holds them:
# each step one double operation on mantissas near 1.


def ldexp(m, e):
    """C's ldexp: an infinity past the doubles rather than an exception."""
    try:
        return math.ldexp(m, e)
    except OverflowError:
        return math.copysign(math.inf, m)


def scaled_of(x, e=0):
    m, k = math.frexp(float(x))
    return m, e + k


def scaled_mul(x, y):
    return scaled_of(x[0] * y[0], x[1] + y[1])


def scaled_div(x, y):
    return scaled_of(x[0] / y[0], x[1] - y[1])


def scaled_add(x, y):
    """x + y for x, y >= 0, both brought near 1 by the larger's power of two."""
    if x[0] == 0:
        return y
    if y[0] == 0:
        return x
    top = max(x[1], y[1])
    return scaled_of(ldexp(x[0], x[1] - top) + ldexp(y[0], y[1] - top), top)


def scaled_value(x):
    return ldexp(x[0], x[1])


def scaled_is_normal(x):
    v = abs(scaled_value(x))
    return SMALLEST_NORMAL <= v < math.inf


def all_normal(*values):
    return all(scaled_is_normal(x) for x in values)


def scaled_sin_deg(degrees):
    sine = sin_deg(degrees)
    if SMALLEST_NORMAL <= abs(sine) or abs(degrees) >= 1:
        return scaled_of(sine)
    return scaled_mul(scaled_of(degrees), scaled_of(0.017453292519943295))


def scaled_sin_half_deg(degrees):
    """sin(X/2): of the half where it is a normal double, else half the sine."""
    half = degrees / 2
    if SMALLEST_NORMAL <= abs(half):
        return scaled_sin_deg(half)
    return scaled_mul(scaled_sin_deg(degrees), scaled_of(0.5))


def scaled_relative_gap(x, y):
    top = max(x[1], y[1])
    u, v = ldexp(x[0], x[1] - top), ldexp(y[0], y[1] - top)
    return abs(u - v) / max(u, v)


def legs_gap(h, t, x, y):
    return (abs(h * cos_deg(t) - x) + abs(h * sin_deg(t) - y)) / h


def pythagoras_gap(h, x, y):
    return abs(((x / h) ** 2 + (y / h) ** 2) - 1)


def right_triangle_legs_check(i, o):
    a, b, c, A, B = i["a"], i["b"], o["c"], o["A"], o["B"]
    e1 = pythagoras_gap(c, a, b)
    e2 = legs_gap(c, A, b, a) + legs_gap(c, B, a, b)
    e3 = angle_sum_gap(A + B, 90)
    return (e1 + e2) + e3


def right_triangle_leg_hypotenuse_check(i, o):
    a, c, b, A, B = i["a"], i["c"], o["b"], o["A"], o["B"]
    e1 = relative_residual(b / (c - a), (c + a) / b)
    e2 = legs_gap(c, A, b, a) + legs_gap(c, B, a, b)
    e3 = angle_sum_gap(A + B, 90)
    return (e1 + e2) + e3


def right_triangle_angle_side_check(i, o):
    A = i["A"]
    opp, adj, hyp = o["opposite"], o["adjacent"], o["hypotenuse"]
    given = {"hypotenuse": hyp, "opposite": opp, "adjacent": adj}[i["which"]]
    e1 = pythagoras_gap(hyp, opp, adj)
    e2 = legs_gap(hyp, A, adj, opp)
    e3 = relative_residual(given, i["side"])
    e4 = angle_sum_gap(o["B"] + A, 90)
    return ((e1 + e2) + e3) + e4


def law_of_sines_aas_check(i, o):
    A, B, a = i["A"], i["B"], i["a"]
    b, c, C = o["b"], o["c"], o["C"]
    e1 = angle_sum_gap((A + B) + C, 180)
    e2 = sines_gap(a, A, b, B) + sines_gap(a, A, c, angle_for_sine(C, A + B))
    return e1 + e2


def ssa_root_count(a, b, A, fit):
    if fit == "shorter":
        return 0
    touching = fit == "equal"
    longer = max(a, b)
    p, q = a / longer, b / longer
    sine = sin_deg(A)
    exact_sine = scaled_sin_deg(A)
    cosine = cos_deg(A)
    gap = max(p - q * sine, 0.0)
    spread = 0.0 if touching else math.sqrt(gap) * math.sqrt(p + q * sine)
    # Each root t = q cos A + w with w cos A: C is obtuse where
    # t^2 - p^2 - q^2 = 2q(w cos A - q sin^2 A) is positive.
    roots = [(q * cosine + spread, spread * cosine)]
    if not touching:
        roots.append((q * cosine - spread, (-spread) * cosine))
    count = 0
    for t, lean in roots:
        if not 0 < t:
            continue
        if (q * sine) * sine < lean:
            count += 1
            continue
        if scaled_is_normal(exact_sine):
            sine_c = (t * sine) / p
        else:
            sine_c = scaled_value(scaled_div(scaled_mul(scaled_of(t), exact_sine),
                                             scaled_div(scaled_of(a), scaled_of(longer))))
        if 1e-9 < math.degrees(math.asin(min(1.0, sine_c))):
            count += 1
    return count


def is_normal(x):
    return SMALLEST_NORMAL <= abs(x) < math.inf


def ssa_sine_of_b(a, b, A):
    """sin B = b (sin A / a) in doubles, or on (mantissa, exponent) pairs
    where those doubles, or sin A itself, leave the normal doubles."""
    ratio = sin_deg(A) / a
    s = b * ratio
    exact_sine = scaled_sin_deg(A)
    if scaled_is_normal(exact_sine) and is_normal(ratio) and (is_normal(s) or math.isinf(s)):
        return scaled_of(s)
    return scaled_mul(scaled_of(b), scaled_div(exact_sine, scaled_of(a)))


# The band of a right angle at B: the most that rounding leaves in sin B or
# in the distance of a from the height, relative to their terms.
SSA_ROUNDING = 2.0 ** -49


def ssa_fit(sine_b, measure):
    """Where a lies against the height: from the measure where there is one,
    else from sin B alone (ssa_fit in triangles.cpp, which the solve body
    and the check share)."""
    if measure is not None:
        return measure["fit"]
    s = scaled_value(sine_b)
    if 1 + SSA_ROUNDING < s:
        return "shorter"
    return "equal" if 1 - SSA_ROUNDING <= s else "longer"


def rounded_height_gap(p, q, sine, A):
    """p - q sin A in doubles, and the most their rounding puts into it."""
    if p < q / 2 or q < p / 2:
        return p - q * sine, SSA_ROUNDING * max(p, q * sine)
    half = sin_deg((90.0 - A) / 2)
    difference, lean = p - q, ((2 * q) * half) * half
    return difference + lean, SSA_ROUNDING * max(abs(difference), lean)


# The gap is formed exactly where the rounded one lies within 2^30 of its
# rounding (SSA_EXACT_REACH), from sin A at 256 bits.
SSA_EXACT_REACH = 2.0 ** 30


def exact_height_gap(p, q, sine, A):
    """p - q sin A from sin A at 256 bits, the angle folded to at most 90
    degrees and turned into radians with pi at 256 bits, each step rounded
    to 256 bits as MPFR rounds it, the gap rounded once to a double; its
    band 2^-248 of the height."""
    folded = 180 - A if A > 90 else A
    with mpmath.workprec(256):
        angle = (mpmath.pi * folded) / 180
        gap = p - mpmath.sin(angle) * q
        return float(gap) + 0.0, 2.0 ** -248 * max(p, q * sine)


def height_gap(p, q, sine, A):
    gap, noise = rounded_height_gap(p, q, sine, A)
    if abs(gap) > SSA_EXACT_REACH * noise:
        return gap, noise
    return exact_height_gap(p, q, sine, A)


def ambiguous_case(a, b, A):
    """The measure of the ambiguous case from the foot of the height
    (helpers/ambiguous_case.cpp): the sides p, q over a power of two, the
    height q sin A, its reach sqrt(p^2 - height^2), where a lies against the
    height (a right angle at B only within the rounding of their distance,
    which near the height is formed exactly), and each candidate's side and
    third angle; None where a term leaves the normal doubles."""
    unit = unit_scale(max(a, b))
    p, q = a * unit, b * unit
    sine, cosine = sin_deg(A), cos_deg(A)
    height = q * sine
    if not (is_normal(p) and is_normal(q) and is_normal(sine) and is_normal(height * height)):
        return None
    gap, noise = height_gap(p, q, sine, A)
    m = {"unit": unit, "p": p, "q": q, "height": height, "reach": 0.0}
    if gap < -noise:
        m.update(fit="shorter", acute=(0.0, 0.0), obtuse=(0.0, 0.0))
        return m
    if gap <= noise:
        m.update(fit="equal", acute=(q * cosine, 90.0 - A), obtuse=(q * cosine, 90.0 - A))
        return m
    reach = math.sqrt(gap) * math.sqrt(p + height)
    if not is_normal(reach):
        return None
    run = q * cosine
    acute = run + reach if cosine >= 0 else ((p - q) * (p + q)) / (reach - run)
    obtuse = ((q - p) * (q + p)) / (run + reach) if cosine > 0 else run - reach
    square = height * height

    def angle(side, dot):
        return atan2_degrees(height * side, dot) if side > 0 else 0.0

    m.update(fit="longer", reach=reach, acute=(acute, angle(acute, square - reach * run)),
             obtuse=(obtuse, angle(obtuse, square + reach * run)))
    if any(side > 0 and not is_normal(height * side) for side in (acute, obtuse)):
        return None
    return m


def ssa_kept(shape):
    return shape[0] > 0 and shape[1] > 1e-9


def ssa_measured_count(m):
    if m["fit"] == "shorter":
        return 0
    count = 1 if ssa_kept(m["acute"]) else 0
    if m["fit"] == "equal":
        return count
    return count + (1 if ssa_kept(m["obtuse"]) else 0)


def ssa_foot_gap(m, B, c):
    """c against its candidate's side, relative to c, and a cos B against
    the reach, relative to a."""
    obtuse = 90 <= B
    cosine = cos_deg(B)
    side = scaled_of(c)
    root = m["obtuse"] if obtuse else m["acute"]
    reach = -m["reach"] if obtuse else m["reach"]
    if root[0] > 0 and side[0] > 0:
        side_gap = scaled_relative_gap(scaled_mul(side, scaled_of(m["unit"])), scaled_of(root[0]))
    else:
        side_gap = 1.0
    return side_gap + abs(m["p"] * cosine - reach) / m["p"]


def ssa_sine_foot_gap(s, fit, B):
    """cos B against the cosine sin B = s gives it, where there is no measure."""
    reach = math.sqrt((1 - s) * (1 + s)) if fit == "longer" else 0.0
    return abs(cos_deg(B) - (-reach if 90 <= B else reach))


def law_of_sines_ssa_check(i, o):
    a, b, A = i["a"], i["b"], i["A"]
    count = o["count"]
    if int(count) != count or int(count) not in (1, 2):
        return 1.0
    n = int(count)
    if any("B%d" % k not in o for k in range(1, n + 1)) or "B%d" % (n + 1) in o:
        return 1.0
    measure = ambiguous_case(a, b, A)
    sine_b = ssa_sine_of_b(a, b, A)
    fit = ssa_fit(sine_b, measure)
    err = 0.0
    for k in range(1, n + 1):
        B, C, c = o["B%d" % k], o["C%d" % k], o["c%d" % k]
        err = err + angle_sum_gap((A + B) + C, 180)
        err = err + (sines_gap(a, A, b, angle_for_sine(B, A + C)) + sines_gap(a, A, c, angle_for_sine(C, A + B)))
        if measure is not None:
            err = err + ssa_foot_gap(measure, B, c)
        else:
            err = err + ssa_sine_foot_gap(scaled_value(sine_b), fit, B)
    roots = ssa_measured_count(measure) if measure is not None else ssa_root_count(a, b, A, fit)
    return err + (roots != n)


def law_of_cosines_sss_check(i, o):
    a, b, c, A, B, C = i["a"], i["b"], i["c"], o["A"], o["B"], o["C"]
    t1 = cosines_gap(a, b, c, A) + cosines_gap(b, a, c, B)
    t2 = cosines_gap(c, a, b, C)
    t3 = angle_sum_gap((A + B) + C, 180)
    return (t1 + t2) + t3


def heron_area_semi_perimeter_check(i, o):
    s = ((i["a"] + i["b"]) + i["c"]) / 2
    a, b, c = (exact_binary(i[k]) for k in ("a", "b", "c"))
    q = (((a + b) + c) * ((b + c) - a)) * ((a + c) - b) * ((a + b) - c)
    if q <= 0:
        return 1.0
    area = exact_binary(o["area"])
    t1 = float(abs(16 * (area * area) - q) / q)
    return t1 + relative_residual(o["s"], s)


def law_of_cosines_sas_check(i, o):
    b, c, A, a, B, C = i["b"], i["c"], i["A"], o["a"], o["B"], o["C"]
    t1 = cosines_gap(a, b, c, A)
    t2 = sines_gap(a, A, b, angle_for_sine(B, A + C)) + sines_gap(a, A, c, angle_for_sine(C, A + B))
    t3 = angle_sum_gap((A + B) + C, 180)
    return (t1 + t2) + t3


legs = {"a": 3.0, "b": 4.0}
table("triangles_right_legs", right_triangle_legs_check, [
    ("true answer", legs, {"c": 5.0, "A": 36.86989764584402, "B": 53.13010235415598}),
    ("long hypotenuse", legs, {"c": 5.1, "A": 36.86989764584402, "B": 53.13010235415598}),
    ("angles off, sum kept", legs, {"c": 5.0, "A": 37.0, "B": 53.0}),
    ("angle sum off", legs, {"c": 5.0, "A": 36.86989764584402, "B": 54.0}),
    ("nearly right A", {"a": 1e8, "b": 4.0}, {"c": 100000000.00000008, "A": 89.99999770817956,
                                               "B": 2.2918311805232925e-06},
     "Sine and cosine of A against the legs; its tangent would magnify its rounding."),
])

table("triangles_right_leg_hypotenuse", right_triangle_leg_hypotenuse_check, [
    ("true answer", {"a": 5.0, "c": 13.0}, {"b": 12.0, "A": 22.619864948040426, "B": 67.38013505195957}),
    ("short leg", {"a": 5.0, "c": 13.0}, {"b": 11.9, "A": 22.619864948040426, "B": 67.38013505195957}),
    ("A off, sum kept", {"a": 5.0, "c": 13.0}, {"b": 12.0, "A": 22.7, "B": 67.3}),
])

opposite_given = {"A": 45.0, "side": 7.0, "which": "opposite"}
sides_45 = {"opposite": 7.0, "adjacent": 7.5, "hypotenuse": 9.899494936611665, "B": 45.0}
table("triangles_right_angle_side", right_triangle_angle_side_check, [
    ("given side changed", {"A": 30.0, "side": 10.0, "which": "hypotenuse"},
     {"opposite": 5.5, "adjacent": 8.660254037844387, "hypotenuse": 11.0, "B": 60.0}),
    ("adjacent too long", opposite_given, sides_45),
    ("unknown side", {"A": 45.0, "side": 7.0, "which": "base"}, sides_45,
     "A choice outside the three cannot be looked up."),
])

aas = {"A": 40.0, "B": 60.0, "a": 10.0}
tiny_a = {"A": 1e-315, "B": 1e-300, "a": 1.0}
tiny_b = {"A": 3e-322, "B": 5e-324, "a": 1e-300}
table("triangles_law_of_sines_aas", law_of_sines_aas_check, [
    ("b off", aas, {"C": 80.0, "b": 13.5, "c": 15.320888862379562}),
    ("c off, seen by the law of sines", aas, {"C": 80.0, "b": 13.47296355333861, "c": 15.0}),
    ("C near 180", {"A": 1e-10, "B": 1e-10, "a": 1.0}, {"C": 179.9999999998, "b": 1.0, "c": 2.0},
     "sin C from sin(A + B): C rounded near 180 keeps few digits of its sine."),
    # Sines and products below the normal doubles: the law of sines on
    # mantissas and powers of two, with no floor, so a wrong side there is
    # seen as one at ordinary sizes is.
    ("sin A subnormal", tiny_a, {"C": 180.0, "b": 1000000001518316.1, "c": 1000000001518317.2}),
    ("sin A subnormal, b and c from its lost digits", tiny_a,
     {"C": 180.0, "b": 999999924607115.8, "c": 999999924607116.8},
     "sin A / a in doubles gives them, 8e-8 off, which a law of sines in doubles let through."),
    ("sin B 0 in doubles", tiny_b, {"C": 180.0, "b": 1.6393442622950822e-302, "c": 1.016393442622951e-300}),
    ("sin B 0 in doubles, b 0", tiny_b, {"C": 180.0, "b": 0.0, "c": 1e-300},
     "b * sin A and a * sin B both 0 in doubles."),
    ("subnormal sides, b off", {"A": 40.0, "B": 60.0, "a": 1e-310},
     {"C": 80.0, "b": 1.4e-310, "c": 1.53208888623796e-310},
     "Products below the floor of 1e-308 that the law of sines in doubles measured them against."),
])

ssa = {"a": 8.0, "b": 10.0, "A": 40.0}
first_triangle = {"B1": 53.46414901438847, "C1": 86.53585098561153, "c1": 12.42304969336998}
second_triangle = {"B2": 126.53585098561153, "C2": 13.464149014388468, "c2": 2.89783916900958}


def ssa_answer(count, with_second, c2):
    answer = {"count": count}
    answer.update(first_triangle)
    if with_second:
        answer.update(second_triangle)
        answer["c2"] = c2
    return answer


# A needle whose C lies 1e-150 degrees below 180, so that C1 is 180.0.
hair = {"a": 8.0, "b": 1e-150, "A": 1e-150}


def hair_answer(c1):
    return {"count": 1.0, "B1": 1.25e-301, "C1": 180.0, "c1": c1}


# The same with a / b = 1e-180.
far = {"a": 1e20, "b": 1e200, "A": 1e-190}


def far_answer(c1):
    return {"count": 1.0, "B1": 1e-10, "C1": 179.9999999999, "c1": c1}


# sin A / a below the smallest doubles, or among the subnormals where it
# keeps few digits, and sin A itself subnormal: the solve forms sin B on
# mantissas and powers of two, and the check must still see a B or c off.
underflow = {"a": 1e100, "b": 1e290, "A": 1e-230}
subnormal_ratio = {"a": 1e308, "b": 1e12, "A": 1e-9}
subnormal_sine = {"a": 1.0, "b": 1e200, "A": 1e-320}


def needle_answer(B1, C1, c1):
    return {"count": 1.0, "B1": B1, "C1": C1, "c1": c1}


def triangles(*shapes):
    """An answer of one or two triangles, each (B, C, c)."""
    answer = {"count": float(len(shapes))}
    for k, (B, C, c) in enumerate(shapes, 1):
        answer.update({"B%d" % k: B, "C%d" % k: C, "c%d" % k: c})
    return answer


# a = b and A 0.001 below 90: an isosceles triangle whose sin B lies
# 1.5e-10 below 1.
isosceles = {"a": 1.0, "b": 1.0, "A": 89.999}
# A small and a 4e-10 above the height b sin A: B and C both near 90.
steep = {"a": 0.000174532925, "b": 1.0, "A": 0.01}
steep_second = (90.00508242324597, 89.98491757675403, 0.9999999692871825)
# a a hair below b: the second triangle's C is about 1e-5.
close_sides = {"a": 1.0, "b": 1.0000001, "A": 60.0}
close_first = (60.000009923921624, 59.999990076078376, 0.9999998999999697)

# a 2.6e-15 above the height b/2, where sin 30 degrees in doubles lies one
# unit below 1/2: B lies 4.1e-6 degrees either side of 90.
half_height = {"a": 19.00000000000005, "b": 38.0, "A": 30.0}
half_height_second = (90.00000414576759, 59.999995854232424, 32.908963969020085)

# a = b and A 1e-5 below 90: sin B lies 1.5e-14 below 1, which a band of
# 1e-12 took for a right angle at B.
near_band = {"a": 1.0, "b": 1.0, "A": 89.99999}

# A tiny A and a 1e-14 above the height b sin A, whose square underflows:
# there is no measure, and B lies 8e-6 degrees either side of 90.
tiny_height = {"a": 1.00000000000001e-160, "b": 1.0, "A": 5.729577951308232e-159}
tiny_height_triangles = ((89.99999190039202, 90.00000809960798, 1.0), (90.00000809960798, 89.99999190039202, 1.0))

table("triangles_law_of_sines_ssa", law_of_sines_ssa_check, [
    ("one of two triangles", ssa, ssa_answer(1.0, False, 0.0)),
    ("count not whole", ssa, ssa_answer(1.5, False, 0.0)),
    ("count three", ssa, ssa_answer(3.0, True, 2.89783916900958)),
    ("second triangle beside a count of one", ssa, ssa_answer(1.0, True, 2.89783916900958)),
    ("second side off", ssa, ssa_answer(2.0, True, 3.0)),
    ("second side missing", ssa, {"count": 2.0, "B1": 53.46414901438847, "C1": 86.53585098561153,
                                  "c1": 12.42304969336998, "B2": 126.53585098561153, "C2": 13.464149014388468}),
    ("b the smallest normal double", {"a": 8.0, "b": 2.2250738585072014e-308, "A": 40.0},
     {"count": 1.0, "B1": 1.024341041419227e-307, "C1": 140.0, "c1": 8.0},
     "a / b would overflow: the count reads the sides over the longer one."),
    ("C a hair below 180", hair, hair_answer(8.0),
     "t^2 and p^2 + q^2 agree in every digit: C is told obtuse by the terms of their difference."),
    ("C a hair below 180, c off", hair, hair_answer(8.00000008)),
    ("C a hair below 180, B off", hair, dict(hair_answer(8.0), B1=2.5e-301)),
    ("C a hair below 180, a second triangle", hair,
     dict(hair_answer(8.0), count=2.0, B2=180.0, C2=1e-150, c2=8.0)),
    ("a far below b", far, far_answer(1e200),
     "(a / b)^2 would underflow: the roots' two factors are rooted one by one."),
    ("a far below b, c off", far, far_answer(1.00000001e200)),
    ("sin A / a underflows", underflow, needle_answer(1.0000000000000001e-40, 180.0, 1e290)),
    ("sin A / a underflows, B off", underflow, needle_answer(1.01e-40, 180.0, 1e290)),
    ("sin A / a underflows, c off", underflow, needle_answer(1.0000000000000001e-40, 180.0, 1.00000001e290)),
    ("sin A / a subnormal", subnormal_ratio, needle_answer(1.0000000000000002e-305, 179.999999999, 1e308)),
    ("sin A / a subnormal, B from its lost digits", subnormal_ratio,
     needle_answer(1.0000040384955733e-305, 179.999999999, 1e308),
     "B1 as b * (sin A / a) in doubles gives it, 4e-6 off."),
    ("sin A subnormal", subnormal_sine, needle_answer(9.99988867182683e-121, 180.0, 1e200),
     "The law of sines on mantissas and powers of two: the double of sin A has lost digits."),
    ("sin A subnormal, B from its lost digits", subnormal_sine, needle_answer(9.907756708188038e-121, 180.0, 1e200),
     "B1 from the double of sin A, 1% off, which a law of sines in doubles let through."),
    ("isosceles, A near 90", isosceles, triangles((89.999, 0.00200000000000955, 3.490658503828108e-05))),
    ("isosceles, A near 90, B from asin", isosceles,
     triangles((89.9989999999629, 0.0020000000370998805, 3.490658568562946e-05)),
     "B1 from asin of a sine near 1 and C1 = 180 - A - B1, 2e-8 off; the laws of sines hold, c1 misses its root."),
    ("isosceles, A 1e-4 below 90, B from asin", {"a": 10.0, "b": 10.0, "A": 89.9999},
     triangles((89.99989999544059, 0.00020000455941726614, 3.4907380808301535e-05))),
    ("isosceles taken for a right angle at B", {"a": 1.0, "b": 1.0, "A": 89.99},
     triangles((90.0, 0.01, 0.00017453292519943294)),
     "sin A is 1.5e-8 below 1, outside the band of a right angle: cos B = 0 misses the reach."),
    ("right angle at B", {"a": 5.0, "b": 10.0, "A": 30.0}, triangles((90.0, 60.0, 8.660254037844389))),
    ("B and C near 90", steep, triangles((89.99491757675403, 89.99508242324599, 1.0000000002510756), steep_second)),
    ("B and C near 90, B off", steep,
     triangles((89.99491857676257, 89.99508142323744, 1.0000000002495775), steep_second),
     "B1 1e-6 up and C1 1e-6 down, c1 from C1: only a cos B against the reach sees it."),
    ("B near 90, a a hair above the height", half_height,
     triangles((89.99999585423241, 60.00000414576759, 32.90896671859726), half_height_second)),
    ("B near 90 from the rounded sine of A", half_height,
     triangles((89.99999616176504, 60.00000383823497, 32.9089666166156),
               (90.00000383823496, 59.99999616176504, 32.908964071001776)),
     "The answer once shown, B 3.1e-7 degrees off: the reach from the gap with sin A in doubles agreed with it."),
    ("second C small", close_sides,
     triangles(close_first, (119.99999007607838, 9.923921611975029e-06, 2.0000003011678254e-07))),
    ("second C small, from rounded angles", close_sides,
     triangles(close_first, (119.99999007607838, 9.923921624022114e-06, 2.0000003035957138e-07)),
     "C2 = B1 - A of the rounded B1, 1.2e-9 off."),
    ("isosceles, A 1e-5 below 90", near_band, triangles((89.99999, 2.0000000006348273e-05, 3.490658505096624e-07))),
    ("isosceles, A 1e-5 below 90, taken for a right angle at B", near_band,
     triangles((90.0, 1.0000000003174137e-05, 1.7453292525483387e-07)),
     "The answer once shown, C and c half their size: the laws of sines hold, a cos B = 0 misses the reach of "
     "1.7e-7 and B = 90 names no candidate."),
    ("isosceles, sin A 1 in doubles, taken for a right angle at B", {"a": 1.0, "b": 1.0, "A": 89.9999999},
     triangles((90.0, 9.999999406318238e-08, 1.745329148377315e-09))),
    ("a below the height, taken for a right angle at B", {"a": 1.0, "b": 1.0000000000001, "A": 89.99999},
     triangles((90.0, 1.0000000003174137e-05, 1.7453292525483387e-07)),
     "a lies 8.5e-14 below the height: there is no triangle to count."),
    ("B near 90, no measure", tiny_height, triangles(*tiny_height_triangles)),
    ("B near 90, no measure, B off", tiny_height,
     triangles((89.9999, 90.0001, 1.0), (90.0001, 89.9999, 1.0)),
     "B 9e-5 degrees off, each C with it: the laws of sines move by 6e-12 in all, cos B misses sqrt(1 - sin^2 B)."),
    ("no third angle", {"a": 1.0, "b": 1.0, "A": 90.00011},
     triangles((89.99988999896051, 1.039481389852881e-09, 1.8142372766172983e-11)),
     "B1 = 180 - A exactly: the triangle asin's B1, 1e-9 short, leaves is none."),
])

table("triangles_law_of_cosines_sss", law_of_cosines_sss_check, [
    ("true answer", {"a": 7.0, "b": 8.0, "c": 9.0},
     {"A": 48.189685104221404, "B": 58.411864494798834, "C": 73.39845040097977}),
    ("A off, sum kept", {"a": 7.0, "b": 8.0, "c": 9.0}, {"A": 48.0, "B": 58.411864494798834, "C": 73.58813550520117}),
    ("needle", {"a": 0.09256, "b": 52211.09776279172, "c": 52211.11700701932},
     {"A": 0.00009935450130085349, "B": 78.00000000083939, "C": 101.9999006446593},
     "The law of cosines with the half-angle sine: b^2 + c^2 - a^2 would cancel."),
])

heron = {"a": 13.0, "b": 14.0, "c": 15.0}
table("triangles_heron", heron_area_semi_perimeter_check, [
    ("true answer", heron, {"area": 84.0, "s": 21.0}),
    ("area off", heron, {"area": 85.0, "s": 21.0}),
    ("semi-perimeter off", heron, {"area": 84.0, "s": 20.0}),
    ("thin", {"a": 13115498.901075706, "b": 500.0, "c": 13114998.901076267}, {"area": 155272.60952112358,
                                                                              "s": 13115498.901075985},
     "s - a and s - c cancel: the product is formed exactly."),
])

sas = {"b": 5.0, "c": 7.0, "A": 49.0}
needle = {"b": 1.0, "c": 1.0, "A": 1e-200}
far_sides = {"b": 1e-100, "c": 2.2250738585072014e-308, "A": 1e-10}
subnormal_b = {"b": 5e-324, "c": 2.2250738585072014e-308, "A": 120.0}
table("triangles_law_of_cosines_sas", law_of_cosines_sas_check, [
    ("a off", sas, {"a": 5.3, "B": 45.41169386690556, "C": 85.58830613309445}),
    ("B off, seen by the law of sines", sas, {"a": 5.298666621959198, "B": 45.0, "C": 86.0}),
    ("true answer", sas, {"a": 5.298666621959198, "B": 45.41169386690557, "C": 85.58830613309442}),
    ("C near 180", {"b": 0.01, "c": 841.4, "A": 6.338257071719268e-07},
     {"a": 841.39, "B": 7.533078681371621e-12, "C": 179.99999936616676},
     "sin C from sin(A + B)."),
    # Terms below the normal doubles, compared on mantissas and powers of two.
    ("needle", needle, {"a": 1.7453292519943296e-202, "B": 90.0, "C": 90.0},
     "a^2 and sin^2(A/2) underflow to 0 in doubles."),
    ("needle, a off", needle, {"a": 1.75e-202, "B": 90.0, "C": 90.0}),
    ("C in radians subnormal", far_sides, {"a": 1e-100, "B": 179.9999999999, "C": 2.2250738585072013e-218}),
    ("C in radians subnormal, C from its lost digits", far_sides,
     {"a": 1e-100, "B": 179.9999999999, "C": 2.2249990778959424e-218},
     "atan2 in doubles gives it, 3e-5 off, which a law of sines in doubles let through."),
    ("b subnormal", subnormal_b, {"a": 2.225073858507202e-308, "B": 1.1017764609091714e-14, "C": 59.999999999999986}),
    ("b subnormal, B from the lost digits of b sin A", subnormal_b,
     {"a": 2.2250738585072014e-308, "B": 1.2722218725854064e-14, "C": 59.999999999999986}),
    ("sides 5e-324, B a right angle", {"b": 5e-324, "c": 5e-324, "A": 60.0}, {"a": 5e-324, "B": 90.0, "C": 30.0},
     "The equilateral triangle's answer once shown."),
])


# The sine of an angle in degrees, with the rounding of the conversion.
value_table("triangles_sine_of_degrees",
            [(cpp_double(x), cpp_double(sin_deg(x))) for x in (30.0, 180.0, 179.9999999, 1e10, -45.0, 270.0)])


# ---------------------------------------------------------------------------
# trigvalues.cpp

TRIG_PI = 3.141592653589793


def trig_values_from_one_check(i, o):
    quadrant = int(i["quadrant"])
    s, c = o["sin"], o["cos"]
    sin_sign = 1 if quadrant in (1, 2) else -1
    cos_sign = 1 if quadrant in (1, 4) else -1
    if (0 < s) != (0 < sin_sign) or (0 < c) != (0 < cos_sign):
        return 1.0
    tan = o["tan"]
    known = {"sin": s, "cos": c, "tan": tan}[i["func"]]
    t1 = abs((s * s + c * c) - 1)
    t2 = relative_residual(known, i["value"])
    t3 = relative_residual(tan * c, s)
    t4 = abs(o["sin2"] - (2 * s) * c)
    t5 = abs(o["cos2"] - (c * c - s * s))
    return (((t1 + t2) + t3) + t4) + t5


def trig_equation_interval_check(i, o):
    func, k = i["func"], i["k"]
    n = int(i.get("n", 1))
    unit = i.get("unit", "degrees")
    if func == "tan":
        per_period = 2
    else:
        per_period = 2 if abs(k) < 1 else 1 if abs(k) == 1 else 0
    solutions, count = o["solutions"], o["count"]
    if count != len(solutions) or len(solutions) != per_period * n:
        return 1.0
    degrees = unit == "degrees"
    period = 360.0 if degrees else 2 * TRIG_PI
    worst = 0.0
    for j, x in enumerate(solutions):
        if not (0 <= x < period):
            return 1.0
        if j > 0 and x <= solutions[j - 1] + 1e-12 * period:
            return 1.0
        theta = n * x
        sine = sin_deg(theta) if degrees else math.sin(theta)
        cosine = cos_deg(theta) if degrees else math.cos(theta)
        if func == "tan":
            miss = abs(sine - k * cosine) / math.hypot(1.0, k)
        elif func == "sin":
            miss = abs(sine - k) / max(1.0, abs(k))
        else:
            miss = abs(cosine - k) / max(1.0, abs(k))
        worst = max(worst, miss)
    return worst


def five(s, c, t, s2, c2):
    return {"sin": s, "cos": c, "tan": t, "sin2": s2, "cos2": c2}


sine_given = {"func": "sin", "value": 0.6, "quadrant": 2}
tangent_given = {"func": "tan", "value": 2.0, "quadrant": 3}
table("trigvalues_from_one", trig_values_from_one_check, [
    ("true answer", sine_given, five(0.6, -0.8, -0.7499999999999999, -0.96, 0.2800000000000001)),
    ("cosine of the wrong quadrant", sine_given, five(0.6, 0.8, 0.75, 0.96, 0.28)),
    ("cos 2t off", sine_given, five(0.6, -0.8, -0.75, -0.96, 0.3)),
    ("tan differs from the given value", tangent_given,
     five(-0.8944271909999159, -0.4472135954999579, 2.1, 0.7999999999999999, -0.6)),
    ("output missing", sine_given, {"sin": 0.6}),
])


def trig_solutions(count, xs):
    return {"count": count, "solutions": xs}


sine_half = {"func": "sin", "k": 0.5}
sine_half_radians = {"func": "sin", "k": 0.5, "unit": "radians"}
table("trigvalues_equation", trig_equation_interval_check, [
    ("second solution off", sine_half, trig_solutions(2.0, [30.0, 151.0])),
    ("one of two solutions", sine_half, trig_solutions(1.0, [30.0])),
    ("count disagrees with the list", sine_half, trig_solutions(3.0, [30.0, 150.0])),
    ("beyond the turn", sine_half_radians, trig_solutions(2.0, [0.5235987755982989, 7.0])),
    ("not ascending", sine_half, trig_solutions(2.0, [150.0, 30.000000000000004])),
    ("cos in radians", {"func": "cos", "k": 0.5, "unit": "radians"},
     trig_solutions(2.0, [1.0471975511965979, 5.235987755982989])),
    ("none where there are none", {"func": "cos", "k": 2.0}, trig_solutions(0.0, [])),
    ("tangent near a right angle", {"func": "tan", "k": 27543182.773362007, "n": 11, "unit": "degrees"},
     trig_solutions(22.0, [8.181817992707604, 24.545454356343967, 40.909090719980334, 57.2727270836167,
                           73.63636344725306, 89.99999981088943, 106.3636361745258, 122.72727253816215,
                           139.0909089017985, 155.4545452654349, 171.81818162907123, 188.1818179927076,
                           204.54545435634398, 220.90909071998033, 237.2727270836167, 253.63636344725307,
                           269.99999981088945, 286.36363617452577, 302.72727253816214, 319.0909089017985,
                           335.4545452654349, 351.81818162907126]),
     "Measured as the sine of the angle by which n*x misses atan k."),
])


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in TABLES:
        with open(os.path.join(OUT, name + ".inc"), "w") as f:
            f.write(render(name))


if __name__ == "__main__":
    main()
