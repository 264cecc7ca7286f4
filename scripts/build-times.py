#!/usr/bin/env python3
"""Where a Ninja build spent its time, from its .ninja_log and its dependency graph.

    scripts/build-times.py build/asan [count]

Prints the wall time against the time all steps took together, the slowest steps of the
last build and its critical path: the chain of steps, each needing the one before it, that
takes longest, and so the wall time that more cores cannot bring the build under. Only the last run of each step counts: run it after a clean build.
"""

from __future__ import annotations

import re
import subprocess
import sys
from pathlib import Path


def last_build(log: Path) -> dict[str, tuple[int, int, str]]:
    """Start and end in milliseconds and the command's hash per output, of the newest run
    in the log (a step with several outputs has a line for each)."""
    steps: dict[str, tuple[int, int, str]] = {}
    previous_end = 0
    for line in log.read_text().splitlines():
        if line.startswith("#"):
            continue
        start, end, _, output, command = line.split("\t")
        if int(end) < previous_end:  # a new run starts its clock again
            steps = {}
        previous_end = int(end)
        steps[output] = (int(start), int(end), command)
    return steps


def inputs_by_output(build_dir: Path) -> dict[str, set[str]]:
    """Each file's inputs (explicit, implicit and order-only), from `ninja -t graph`."""
    dot = subprocess.run(["ninja", "-C", str(build_dir), "-t", "graph"], check=True, capture_output=True,
                         text=True).stdout
    files, rules = {}, set()
    for node, name, rest in re.findall(r'^"(0x[0-9a-f]+)" \[label="([^"]*)"(.*)\]$', dot, re.M):
        if "shape=ellipse" in rest:
            rules.add(node)  # a step with several inputs or outputs: inputs -> step -> outputs
        else:
            files[node] = name
    into: dict[str, set[str]] = {}
    for source, target in re.findall(r'^"(0x[0-9a-f]+)" -> "(0x[0-9a-f]+)"', dot, re.M):
        into.setdefault(target, set()).add(source)
    result = {}
    for node, name in files.items():
        direct = set()
        for source in into.get(node, ()):
            direct |= {files[s] for s in into.get(source, ())} if source in rules else {files[source]}
        result[name] = direct
    return result


def critical_path(steps: dict[str, tuple[int, int, str]], inputs: dict[str, set[str]]) -> list[str]:
    """The chain of steps, each needing the one before it, whose times add up to the most:
    the wall time no number of cores brings the build under."""
    ran = set(steps)
    seconds = {o: (e - s) / 1000 for o, (s, e, _) in steps.items()}
    producers: dict[str, set[str]] = {}

    def steps_before(output: str) -> set[str]:
        if output not in producers:
            producers[output] = set()  # a cycle through phony targets ends here
            found = set()
            for i in inputs.get(output, ()):
                found |= {i} if i in ran else steps_before(i)  # phony targets and sources pass through
            producers[output] = found
        return producers[output]

    longest: dict[str, tuple[float, str | None]] = {}

    def chain(output: str) -> float:
        if output not in longest:
            before = max(steps_before(output), key=chain, default=None)
            longest[output] = (seconds[output] + (chain(before) if before else 0.0), before)
        return longest[output][0]

    sys.setrecursionlimit(100000)
    last = max(ran, key=chain)
    path = [last]
    while (before := longest[path[-1]][1]) is not None:
        path.append(before)
    return list(reversed(path))


def main() -> None:
    build_dir = Path(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    steps = last_build(build_dir / ".ninja_log")
    if not steps:
        sys.exit(f"{build_dir}: no steps in .ninja_log")
    seconds = {o: (e - s) / 1000 for o, (s, e, _) in steps.items()}
    # One entry per step, named by its first output.
    distinct = {}
    for o, run in steps.items():
        distinct.setdefault(run, o)
    wall = (max(e for _, e, _ in steps.values()) - min(s for s, _, _ in steps.values())) / 1000
    total = sum(seconds[o] for o in distinct.values())
    print(f"{len(distinct)} steps, wall {wall:.0f} s, all steps together {total:.0f} s")
    print(f"\nslowest {count}:")
    for o in sorted(distinct.values(), key=seconds.get, reverse=True)[:count]:
        print(f"  {seconds[o]:7.1f} s  {o}")
    path = critical_path(steps, inputs_by_output(build_dir))
    print(f"\ncritical path, {sum(seconds[o] for o in path):.0f} s (own s, started at s):")
    for o in path:
        print(f"  {seconds[o]:6.1f}  {steps[o][0] / 1000:6.0f}  {o}")


if __name__ == "__main__":
    main()
