#!/usr/bin/env python3
"""Times the program from exec to its first shown frame under Xvfb with Mesa's
software GL, and tells where the time goes.

    python3 bench/start_window.py [--runs N] PROGRAM [PROGRAM ...]

Each run starts PROGRAM with ZEPLOR_START_MARKS and ZEPLOR_COUNT_FRAMES set
and ends it once it reports its first frame. The program marks the stages of
its start on stderr ("start STAGE NS THREAD PROCESS", see shell_mark_start);
each stage's row is the time since the previous mark, the first since exec
(the dynamic loader and the static constructors), and the processor time the
window's thread spent in it. "baked" comes from the thread that bakes the
fonts while the window opens: its row is the time since "main" and that
thread's own processor time. The processor
time of the whole process up to the first frame (every thread of it, Mesa's
included; not the X server's) follows the total: under load it moves less
than the clock does. Several programs (say, a build before a change and one
after) run in turn, run by run, so that both meet the same load; a program
without marks shows its total only. The load average of the machine is
printed with the results, since the times follow it closely.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

# The stage run on a thread of its own, measured from this mark instead.
PARALLEL = {"baked": "main"}


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
        pass_fds=(write_end,),
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            sys.exit("start_window: Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def one_run(program, env):
    """Milliseconds to the first frame, the process's processor milliseconds
    up to it, and each stage's milliseconds and processor milliseconds."""
    begin = time.monotonic_ns()
    child = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    marks = {}
    order = []
    total = None
    for raw in child.stderr:
        line = raw.decode(errors="replace").split()
        # A build before the processor times marks the clock alone.
        if line[:1] == ["start"] and len(line) in (3, 5):
            marks[line[1]] = [int(field) for field in line[2:]] + [None] * (5 - len(line))
            order.append(line[1])
        elif line[:1] == ["frame"]:
            total = (time.monotonic_ns() - begin) / 1e6
            break
    child.terminate()
    child.wait()
    if total is None:
        sys.exit(f"start_window: {program} showed no frame")
    stages = {}
    previous = (begin, 0)
    for stage in order:
        wall, cpu, _ = marks[stage]
        if stage in PARALLEL:
            since = (wall - marks.get(PARALLEL[stage], [begin])[0]) / 1e6
            stages[stage] = (since, None if cpu is None else cpu / 1e6)
            continue
        stages[stage] = ((wall - previous[0]) / 1e6, None if cpu is None else (cpu - previous[1]) / 1e6)
        previous = (wall, cpu)
    process_cpu = marks[order[-1]][2] if order else None
    return total, None if process_cpu is None else process_cpu / 1e6, stages


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()

    server, display = start_xvfb()
    try:
        with tempfile.TemporaryDirectory() as home:
            env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1", ZEPLOR_START_MARKS="1",
                       ZEPLOR_COUNT_FRAMES="1", HOME=home, XDG_CONFIG_HOME=home)
            # SDL asks the session bus for its screen saver and input method.
            # A desktop session always names one; without, D-Bus forks a
            # launcher that a desktop never runs, so an address that refuses
            # at once stands in for it.
            env.setdefault("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent")
            results = {program: ([], [], {}) for program in args.programs}
            load_before = os.getloadavg()[0]
            # One unmeasured run each fills the page cache.
            for program in args.programs:
                one_run(program, env)
            for _ in range(args.runs):
                for program in args.programs:
                    total, process_cpu, stages = one_run(program, env)
                    totals, cpus, by_stage = results[program]
                    totals.append(total)
                    if process_cpu is not None:
                        cpus.append(process_cpu)
                    for stage, times in stages.items():
                        by_stage.setdefault(stage, []).append(times)
            load_after = os.getloadavg()[0]
    finally:
        server.terminate()
        server.wait()

    print(f"load average {load_before:.1f} before, {load_after:.1f} after; {args.runs} runs; "
          f"{os.cpu_count()} processors")
    for program, (totals, cpus, by_stage) in results.items():
        print(f"\n{program}")
        print(f"  first frame shown   median {statistics.median(totals):7.1f} ms   "
              f"min {min(totals):7.1f}   max {max(totals):7.1f}")
        if cpus:
            print(f"  processor, process  median {statistics.median(cpus):7.1f} ms   min {min(cpus):7.1f}")
        for stage, times in by_stage.items():
            walls = [wall for wall, _ in times]
            cpus = [cpu for _, cpu in times if cpu is not None]
            cpu = f"processor {statistics.median(cpus):7.1f}" if cpus else " " * 17
            since = f"(since {PARALLEL[stage]}, on its own thread)" if stage in PARALLEL else ""
            print(f"    {stage:<16}  median {statistics.median(walls):7.1f} ms   min {min(walls):7.1f}   {cpu}  {since}")

if __name__ == "__main__":
    main()
