"""C++ text from template files.

Emitters keep the shape of what they write in files under templates/, next
to this module, and compute only the varying parts. A template is plain C++
with ${name} placeholders (string.Template syntax; $$ is a literal dollar), in a
file whose name ends in .tmpl, so that no tool takes a template for C++ source.
Every placeholder must be given and every value given must be used, so a
template and its emitter cannot drift apart silently.
"""

from __future__ import annotations

import string
from functools import lru_cache
from pathlib import Path
from typing import Iterable, Mapping

TEMPLATE_DIR = Path(__file__).resolve().parent / "templates"
SUFFIX = ".tmpl"


class TemplateError(ValueError):
    pass


@lru_cache(maxsize=None)
def _load(name: str) -> string.Template:
    if not name.endswith(SUFFIX):
        raise TemplateError(f"template '{name}': a template's name ends in {SUFFIX}")
    path = TEMPLATE_DIR / name
    if not path.is_file():
        raise TemplateError(f"no template '{name}' in {TEMPLATE_DIR}")
    return string.Template(path.read_text(encoding="utf-8"))


def placeholders(name: str) -> set[str]:
    """The names a template asks for."""
    found = set()
    for match in _load(name).pattern.finditer(_load(name).template):
        key = match.group("named") or match.group("braced")
        if key:
            found.add(key)
        elif match.group("invalid") is not None:
            raise TemplateError(f"template '{name}': a '$' that starts no placeholder")
    return found


def render(template: str, fields: Mapping[str, object] | None = None, /, **more: object) -> str:
    """The template with every placeholder replaced by str() of its field."""
    values = {**(fields or {}), **more}
    name = template
    wanted = placeholders(name)
    missing = wanted - values.keys()
    unused = values.keys() - wanted
    if missing or unused:
        raise TemplateError(f"template '{name}': missing {sorted(missing)}, unused {sorted(unused)}")
    return _load(name).substitute({k: str(v) for k, v in values.items()})


def render_each(template: str, rows: Iterable[Mapping[str, object]], separator: str = "") -> str:
    """The template once per row, joined by separator."""
    return separator.join(render(template, row) for row in rows)
