"""Writing generated files without disturbing the build."""

from __future__ import annotations

from pathlib import Path


def write_if_changed(path: Path, text: str) -> bool:
    """Writes text unless the file already holds it; True when written.

    An unchanged file keeps its time stamp, so regenerating after an edit
    that does not change a file rebuilds nothing that depends on it.
    """
    path.parent.mkdir(parents=True, exist_ok=True)
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return False
    tmp = path.with_name(path.name + ".tmp")
    tmp.write_text(text, encoding="utf-8")
    tmp.replace(path)
    return True
