"""metamodel_summary.json: the figures and the member list of the package.

Tests of the meta registry read it to compare what the registry recorded with
what the description says, without parsing the description themselves.
"""

from __future__ import annotations

import json
from pathlib import Path

from .. import counts
from .. import model as m
from ..output import write_if_changed
from ..names import SUMMARY
from . import emitter


def _outputs(mm: m.Metamodel) -> list[str]:
    return [SUMMARY]


@emitter("summary", _outputs)
def emit(mm: m.Metamodel, out_dir: Path) -> None:
    summary = {
        "package": mm.package.name,
        "figures": counts.plain(counts.compute(mm)),
        "members": [member.label for member in m.members(mm)],
    }
    write_if_changed(out_dir / SUMMARY, json.dumps(summary, indent=1, sort_keys=True) + "\n")
