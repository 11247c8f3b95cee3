#!/usr/bin/env python3
"""Summarises raster_bench over the capabilities.

Runs the benchmark (or reads its JSON output given as the only argument) and
prints, for each family (figure_step, figure_step_shown, rasterise,
theme_switch), on the clock and in CPU time, the median over the
capabilities of each capability's median step, the slowest capability by
its median step, and the slowest single step seen. Also prints the load
average, since the machine may be shared.

    python3 bench/raster_summary.py build/bench/raster_bench
    python3 bench/raster_summary.py results.json
"""
import json
import os
import statistics
import subprocess
import sys


def load(arg):
    if arg.endswith(".json"):
        with open(arg) as f:
            return json.load(f)
    out = subprocess.run([arg, "--benchmark_format=json"], check=True, capture_output=True, text=True)
    return json.loads(out.stdout)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    before = os.getloadavg()[0]
    data = load(sys.argv[1])
    after = os.getloadavg()[0]
    families = {}
    for b in data["benchmarks"]:
        if b.get("error_occurred"):
            continue
        family, _, key = b["run_name"].partition("/")
        key = key.split("/iterations:")[0]
        entry = families.setdefault(family, {}).setdefault(key, {})
        entry[b.get("aggregate_name", "")] = (b["real_time"], b["cpu_time"])
    for family, caps in families.items():
        for clock, name in ((0, "clock"), (1, "cpu")):
            medians = {k: v["median"][clock] for k, v in caps.items() if "median" in v}
            worst_key = max(medians, key=medians.get)
            worst_step = max(v["max"][clock] for v in caps.values() if "max" in v)
            print(f"{family} ({name}): {len(medians)} capabilities, median {statistics.median(medians.values()):.2f} ms, "
                  f"slowest capability {medians[worst_key]:.2f} ms ({worst_key}), "
                  f"slowest single step {worst_step:.2f} ms")
    print(f"load average {before:.1f} before, {after:.1f} after, {os.cpu_count()} processors")


if __name__ == "__main__":
    main()
