#!/usr/bin/env python3
"""The calls of mpmath_bench.cpp timed in Python's mpmath, for the ratios:
the median of several repetitions, in nanoseconds per call."""
import statistics
import timeit

import mpmath
from mpmath import mp, mpf


def median_ns(statement, setup_globals, number):
    runs = timeit.repeat(statement, globals=setup_globals, number=number, repeat=7)
    return statistics.median(runs) / number * 1e9


def main():
    rows = []
    mp.dps = 30
    cubic = [mpf("2"), mpf("-4"), mpf("-22"), mpf("24")]
    rows.append(("polyroots_cubic_30_digits",
                 median_ns("mpmath.polyroots(c, maxsteps=200, extraprec=60)", {"mpmath": mpmath, "c": cubic}, 200)))
    mp.dps = 50
    x = mpf("1.2345678901234567890123456789012345678901234567891")
    y = mpf("9.8765432109876543210987654321098765432109876543211")
    rows.append(("mpf_multiply_50_digits", median_ns("x * y", {"x": x, "y": y}, 200000)))
    for name in ("exp", "sin", "cos", "log"):
        rows.append((f"{name}_50_digits", median_ns(f"mpmath.{name}(x)", {"mpmath": mpmath, "x": x}, 20000)))
    mp.prec = 300
    x = mpf("1.2345678901234567890123456789012345678901234567891")
    for name in ("exp", "sin", "cos", "log"):
        rows.append((f"{name}_300_bits", median_ns(f"mpmath.{name}(x)", {"mpmath": mpmath, "x": x}, 20000)))
    mp.dps = 15
    rows.append(("zeta_3", median_ns("mpmath.zeta(3)", {"mpmath": mpmath}, 20000)))
    rows.append(("e1_1_5", median_ns("mpmath.e1(1.5)", {"mpmath": mpmath}, 20000)))
    print(f"mpmath {mpmath.__version__} backend {mpmath.libmp.BACKEND}")
    for name, ns in rows:
        print(f"{name:32s} {ns:12.1f} ns")


if __name__ == "__main__":
    main()
