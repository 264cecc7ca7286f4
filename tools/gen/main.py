"""Validates the metamodel description and writes the generated files.

    python3 tools/gen/main.py --metamodel metamodel --out build/generated
    python3 tools/gen/main.py --metamodel metamodel --out DIR --list-outputs

Exit status 0 on success, 1 when the description is wrong (every problem is
printed, one per line, naming file, class and property), 2 on bad usage.
"""

from __future__ import annotations

import argparse
import sys
from pathlib import Path

# The generator runs from the source tree: leave no bytecode caches there.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))

from metagen import DescriptionError, load_checked  # noqa: E402
from metagen.emitters import registered  # noqa: E402


def main(argv: list[str] | None = None) -> int:
    emitters = registered()
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--metamodel", required=True, type=Path, help="folder of the description (*.toml)")
    parser.add_argument("--out", required=True, type=Path, help="folder the generated files go to")
    parser.add_argument("--emit", action="append", choices=sorted(emitters),
                        help="run only this emitter (repeatable; default: all)")
    parser.add_argument("--list-outputs", action="store_true",
                        help="print the paths of the files that would be written, one per line, and stop")
    parser.add_argument("--check-only", action="store_true", help="validate the description and stop")
    parser.add_argument("--stamp", type=Path, help="file to touch after a successful run")
    args = parser.parse_args(argv)

    try:
        mm = load_checked(args.metamodel)
    except DescriptionError as exc:
        print(f"{args.metamodel}: the metamodel description has {len(exc.messages)} problem(s):", file=sys.stderr)
        for message in exc.messages:
            print(f"  {message}", file=sys.stderr)
        return 1
    if args.check_only:
        return 0

    chosen = [emitters[name] for name in (args.emit or emitters)]
    if args.list_outputs:
        for e in chosen:
            for rel in e.outputs(mm):
                print((args.out / rel).as_posix())
        return 0

    args.out.mkdir(parents=True, exist_ok=True)
    for e in chosen:
        e.emit(mm, args.out)
    if args.stamp:
        args.stamp.parent.mkdir(parents=True, exist_ok=True)
        args.stamp.touch()
    return 0


if __name__ == "__main__":
    sys.exit(main())
