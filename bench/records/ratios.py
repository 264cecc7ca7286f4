#!/usr/bin/env python3
"""Turns a JSON run of bench_records into the ratio table of bench/README.md: each library
figure beside the peer it is held against, measured in the same run (medians when the run
has repetitions)."""
import json
import sys

# (step, library benchmark, peer benchmark, counter, target ratio at most)
ROWS = [
    ("build (create, 8 setters, contain; recorded)", "BM_Build_Library", "BM_Build_ProtobufArena", "per_child", 2.0),
    ("build, against protobuf without arena", "BM_Build_Library", "BM_Build_Protobuf", "per_child", None),
    ("build, against a plain vector", "BM_Build_Library", "BM_Build_PlainVector", "per_child", None),
    ("typed read of the 8 attributes", "BM_TypedRead_Library", "BM_TypedRead_Protobuf", "per_child", 1.5),
    ("typed read, against a plain vector", "BM_TypedRead_Library", "BM_TypedRead_PlainVector", "per_child", None),
    ("reflective read by property handle", "BM_ReflectiveRead_Library", "BM_ReflectiveRead_Protobuf", "per_child", 1.0),
    ("reflective read, against a plain vector's typed read", "BM_ReflectiveRead_Library", "BM_TypedRead_PlainVector", "per_child", None),
    ("abandoning the build, against the build", "BM_AbandonBuild_Library", "BM_Build_Library", "per_child", 0.5),
    ("with a child: build, against a plain vector", "BM_BuildWithChild_Library", "BM_BuildWithChild_PlainVector", "per_child", None),
    ("with a child: typed read, against a plain vector", "BM_TypedReadWithChild_Library", "BM_TypedReadWithChild_PlainVector", "per_child", None),
    ("with a child: reflective read, against a plain vector's typed read", "BM_ReflectiveReadWithChild_Library", "BM_TypedReadWithChild_PlainVector", "per_child", None),
    ("with a child: abandoning the build, against the build", "BM_AbandonBuildWithChild_Library", "BM_BuildWithChild_Library", "per_child", 0.5),
    ("with a child: abandoning the build, against dropping a plain vector", "BM_AbandonBuildWithChild_Library", "BM_DropWithChild_PlainVector", "per_child", None),
    ("setter on an already-changed record", "BM_SetterOnChangedRecord_Library", "BM_SetterOnChangedRecord_Protobuf", "cpu_time", 3.0),
    ("memory per record, against the 58-field message (SpaceUsedLong)", "BM_Memory_Library", "BM_Memory_ProtobufFull", "bytes_per_record", 1.5),
    ("memory per record, against the 8-field message (SpaceUsedLong)", "BM_Memory_Library", "BM_Memory_Protobuf", "bytes_per_record", None),
]
SIZES = ["16", "256", "4096", "65536"]


def figures(paths):
    out = {}
    for path in paths:
        with open(path) as f:
            run = json.load(f)
        collect(run, out)
    return out


def collect(run, out):
    for b in run["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b["run_name"] if "run_name" in b else b["name"]
        parts = name.split("/")
        out[(parts[0], parts[1] if len(parts) > 1 else "")] = b


def value(b, counter):
    if counter == "cpu_time":
        return b["cpu_time"]  # in the benchmark's time unit (ns)
    return b[counter]


def main(paths):
    f = figures(paths)
    print("| step | target | " + " | ".join("N = " + n for n in SIZES) + " |")
    print("|---|---|" + "---|" * len(SIZES))
    for step, lib, peer, counter, target in ROWS:
        cells = []
        for n in SIZES:
            a, b = f.get((lib, n)), f.get((peer, n))
            cells.append("%.2f" % (value(a, counter) / value(b, counter)) if a and b else "-")
        print("| %s | %s | %s |" % (step, "<= %g" % target if target else "", " | ".join(cells)))
    flat = [f.get(("BM_Build_Library", n)) for n in SIZES]
    if all(flat):
        per = [b["per_child"] for b in flat]
        print("\nlibrary build per child, largest over smallest across N: %.2f (target <= 1.5)" % (max(per) / min(per)))
    allocs = [f.get(("BM_SetterOnChangedRecord_Library", n)) for n in SIZES]
    if all(allocs):
        print("allocations per setter on an already-changed record: " + ", ".join("%g" % b["allocs_per_setter"] for b in allocs))
    mem = [(f.get(("BM_Memory_Library", n)), f.get(("BM_Memory_ProtobufFull", n)), f.get(("BM_Memory_Protobuf", n))) for n in SIZES]
    if all(all(m) for m in mem):
        print("bytes per record (library / 58-field message / 8-field message): " +
              ", ".join("%.0f / %.0f / %.0f" % tuple(b["bytes_per_record"] for b in m) for m in mem))
        print("allocations per record in the library build: " + ", ".join("%.1f" % m[0]["allocs_per_record"] for m in mem))
    # Only a run of its own in a fresh process shows the first call (see README.md).
    start = f.get(("BM_FirstMetaPackageGetInstance", "iterations:1"))
    if start and start.get("run_type") == "iteration":
        print("first MetaPackageCv_zodoviro_info::getInstance(): %.2f ms (target < 2 ms)" % (start["real_time"] / 1000.0))


if __name__ == "__main__":
    main(sys.argv[1:] or ["records.json"])
