"""Fails when the package's code reaches a platform name that platform/names_the_package_uses.txt
does not hold.

A real platform replaces the stand-in library and its headers, so the package may lean only on
the names that platform is known to have. Two kinds of reach are read from the package library:
  - its undefined dynamic symbols that the stand-in library defines (out-of-line platform code);
  - the functions of the stand-in's headers emitted into it (inline and template platform code,
    which an unoptimised build keeps out of line), found through its line tables.
Either counts only where the package's own code refers to it: a function whose lines are not in
a platform header, or a vtable, type descriptor or table of a package type. What the stand-in's
inline code reaches in turn is its own business, as a real platform's headers have their own.
Neither kind shows a virtual call, a data member read or written in place, a constant folded
into the code or a call from a template only the package's users instantiate: the list holds
those with the mark "unseen", and checks nothing about them.
"""

import argparse
import bisect
import collections
import os
import re
import struct
import subprocess
import sys

# Which data sections hold addresses of code (vtables, descriptors, tables of function pointers).
DATA_SECTIONS = (".data.rel.ro", ".data", ".init_array", ".fini_array")
DESCRIPTOR_PREFIXES = ("non-virtual thunk to ", "virtual thunk to ", "covariant return thunk to ",
                       "typeinfo name for ", "typeinfo for ", "vtable for ", "VTT for ",
                       "construction vtable for ", "guard variable for ", "reference temporary for ",
                       "TLS init function for ", "TLS wrapper function for ")


def run(*command, stdin=None):
    result = subprocess.run(command, input=stdin, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{command[0]} failed on {command[-1]}:\n{result.stderr}")
    return result.stdout


def strip_nested(text):
    """The name without template arguments, parameter lists and lambda bodies."""
    out = []
    depth = 0
    i = 0
    closing = {"<": ">", "(": ")", "{": "}"}
    while i < len(text):
        if depth == 0 and text.startswith("operator", i) and (i == 0 or not text[i - 1].isalnum()):
            # An operator's own symbol is part of the name, not a bracket.
            match = re.match(r"operator\s*(<=>|<<=|>>=|<<|>>|<=|>=|->\*|->|\(\)|\[\]|new\[\]|delete\[\]|[^\w\s(<]+|\s[\w:]+)",
                             text[i:])
            if match:
                out.append(match.group(0))
                i += len(match.group(0))
                continue
        c = text[i]
        if c in closing:
            depth += 1
        elif c in ">)}" and depth:
            depth -= 1
        elif depth == 0:
            out.append(c)
        i += 1
    return "".join(out)


def canonical(demangled):
    """The qualified name a list entry names: `qf::zero::Model::Impl::beginTransaction`."""
    name = demangled.replace("(anonymous namespace)", "anonymous").replace("[abi:cxx11]", "")
    changed = True
    while changed:
        changed = False
        for prefix in DESCRIPTOR_PREFIXES:
            if name.startswith(prefix):
                name, changed = name[len(prefix):], True
    name = name.split("-in-")[0]
    # A lambda or local entity stands for the function or class it is in.
    name = re.split(r"::\{lambda|::\{unnamed", name)[0]
    bare = strip_nested(name).strip()
    while re.search(r"\s(const|volatile|&&|&|noexcept)$", bare):
        bare = bare.rsplit(None, 1)[0]
    # A function template's demangled name starts with its return type.
    at = bare.find("operator")
    head = bare[:at] if at != -1 else bare
    if " " in head.strip():
        bare = bare[head.rstrip().rfind(" ") + 1:]
    return re.sub(r"\s+", " ", bare)


def allowed(name, listed):
    """A listed type stands for its constructors, destructor, operators and conversions."""
    if name in listed:
        return True
    owner, _, member = name.rpartition("::")
    if not owner:
        return False
    last = owner.rpartition("::")[2]
    if member in (last, "~" + last) or member.startswith("operator"):
        return owner in listed
    return False


# The marks a list entry may carry after its places, each after " | ".
MARKS = ("unnamed", "unseen")


def read_list(path):
    """The listed names. An entry's marks say what the platform's documented interface does not
    name and what the check cannot see; a mark this reader does not know, or one without its
    text, is a fault of the list."""
    names = set()
    with open(path, encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            entry, *marks = line.split("#", 1)[0].split(" | ")
            if not entry.strip():
                continue
            names.add(entry.split()[0])
            for mark in marks:
                kind, _, why = mark.partition(":")
                if kind.strip() not in MARKS or not why.strip():
                    sys.exit(f"{path}:{number}: a mark is one of {', '.join(MARKS)}, a colon and its text: {mark.strip()!r}")
    return names


class Library:
    """The symbols, code references and data references of one shared library."""

    def __init__(self, path, tools):
        self.path = path
        self.tools = tools
        self.functions = collections.defaultdict(list)  # address -> mangled names
        self.data = []  # (address, end, mangled name), sorted
        for line in run(tools.nm, "--defined-only", "-S", path).splitlines():
            fields = line.split()
            if len(fields) == 4 and fields[2] in "tTwWiu":
                self.functions[int(fields[0], 16)].append(fields[3])
            elif len(fields) == 4 and fields[2] in "dDrRvVbB":
                start = int(fields[0], 16)
                self.data.append((start, start + int(fields[1], 16), fields[3]))
        self.data.sort()
        self.data_starts = [start for start, _, _ in self.data]

    def data_symbol_at(self, address):
        at = bisect.bisect_right(self.data_starts, address) - 1
        if at >= 0 and address < self.data[at][1]:
            return self.data[at][2]
        return None

    def code_references(self):
        """(referrer address, target) for each instruction that names a symbol: a local target by
        address, a dynamic one (through the PLT or the GOT) by mangled name."""
        header = re.compile(r"^([0-9a-f]+) <([^>]+)>:$")
        target = re.compile(r"\s([0-9a-f]+) <([^>+]+)>$")
        process = subprocess.Popen([self.tools.objdump, "-d", "--no-show-raw-insn", self.path],
                                   stdout=subprocess.PIPE, text=True)
        current = None
        for line in process.stdout:
            match = header.match(line)
            if match:
                current = int(match.group(1), 16)
                continue
            match = target.search(line.rstrip()) if current is not None and "<" in line else None
            if match:
                name = match.group(2)
                key = name.split("@")[0] if "@" in name else int(match.group(1), 16)
                if key != current:
                    yield current, key
        if process.wait() != 0:
            sys.exit(f"{self.tools.objdump} failed on {self.path}")

    def data_references(self, addresses):
        """(data symbol, target address) for each pointer in a data section to one of `addresses`;
        position-independent code keeps a relative relocation's addend in place or in .rela.dyn."""
        with open(self.path, "rb") as elf:
            image = elf.read()
        words = collections.defaultdict(set)  # file-resident pointer sites
        for name, address, offset, size in sections(image):
            if name in DATA_SECTIONS:
                for at in range(0, size - 7, 8):
                    value = struct.unpack_from("<Q", image, offset + at)[0]
                    if value in addresses:
                        words[address + at].add(value)
        for line in run(self.tools.readelf, "-rW", self.path).splitlines():
            fields = line.split()
            if len(fields) == 4 and fields[2] == "R_X86_64_RELATIVE":
                value = int(fields[3], 16)
                if value in addresses:
                    words[int(fields[0], 16)].add(value)
        for site, values in words.items():
            owner = self.data_symbol_at(site)
            if owner:
                for value in values:
                    yield owner, value

    def dynamic_data_references(self, names):
        """(data symbol, mangled name) for each dynamic relocation in data against one of `names`."""
        for line in run(self.tools.readelf, "-rW", self.path).splitlines():
            fields = line.split()
            if len(fields) >= 5 and fields[2] in ("R_X86_64_64", "R_X86_64_GLOB_DAT"):
                name = fields[4].split("@")[0]
                owner = self.data_symbol_at(int(fields[0], 16)) if name in names else None
                if owner:
                    yield owner, name


def sections(image):
    """(name, address, file offset, size) of each section of a 64-bit little-endian ELF file."""
    if image[:4] != b"\x7fELF" or image[4] != 2:
        sys.exit("the package library is not a 64-bit ELF file")
    shoff, = struct.unpack_from("<Q", image, 0x28)
    shentsize, shnum, shstrndx = struct.unpack_from("<HHH", image, 0x3A)
    headers = [struct.unpack_from("<IIQQQQ", image, shoff + i * shentsize) for i in range(shnum)]
    names_at = headers[shstrndx][4]
    for name_offset, kind, _, address, offset, size in headers:
        if kind == 8:  # no bits in the file
            continue
        end = image.index(b"\0", names_at + name_offset)
        yield image[names_at + name_offset:end].decode(), address, offset, size


def source_path(line, source_dir):
    """`line` (addr2line's `file:line`) as a path from the top of the tree or of the generated
    code, and whether it is a platform header; the line tables may name another checkout of the
    same tree, so a path is placed by what follows its last build or source folder."""
    path = os.path.normpath(line.rsplit(":", 1)[0])
    parts = path.split("/")
    for at, part in enumerate(parts):
        if part == "generated":
            return "/".join(parts[at:]), False
    for at in range(len(parts)):
        relative = os.path.join(*parts[at:]) if parts[at:] else ""
        if relative and os.path.isfile(os.path.join(source_dir, relative)):
            return relative, parts[at] == "platform"
    return path, False


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--package", required=True)
    parser.add_argument("--standin", required=True)
    parser.add_argument("--names", required=True)
    parser.add_argument("--source-dir", required=True)
    for tool in ("nm", "objdump", "readelf", "addr2line", "cxxfilt"):
        parser.add_argument("--" + tool, default=tool.replace("cxxfilt", "c++filt"))
    tools = parser.parse_args()
    listed = read_list(tools.names)

    standin = {line.split()[-1].split("@")[0]
               for line in run(tools.nm, "-D", "--defined-only", tools.standin).splitlines()}
    undefined = {line.split()[-1].split("@")[0]
                 for line in run(tools.nm, "-D", "--undefined-only", tools.package).splitlines()}
    platform_symbols = undefined & standin

    package = Library(tools.package, tools)
    addresses = sorted(package.functions)
    lines = run(tools.addr2line, "-e", tools.package, stdin="\n".join(f"{a:x}" for a in addresses)).splitlines()
    if all(line.startswith("??") for line in lines):
        sys.exit(f"{tools.package} has no line tables: the check needs a build with debug information")
    place = {}
    inline_platform = set()
    for address, line in zip(addresses, lines):
        place[address] = source_path(line, tools.source_dir)
        if place[address][1]:
            inline_platform.add(address)

    # Every mangled name a reference may be reported under, demangled in one pass.
    mangled = sorted({names[0] for names in package.functions.values()} | platform_symbols
                     | {name for _, _, name in package.data})
    demangled = dict(zip(mangled, run(tools.cxxfilt, stdin="\n".join(mangled)).splitlines()))

    def name_of(target):
        return canonical(demangled[package.functions[target][0] if isinstance(target, int) else target])

    # A data symbol belongs to the platform when it is of an entity whose code is a platform header's.
    platform_entities = {name_of(address) for address in inline_platform}
    platform_owners = {name.rpartition("::")[0] for name in platform_entities} | platform_entities

    def data_is_platform(symbol):
        entity = canonical(demangled[symbol])
        return entity in platform_owners or entity.rpartition("::")[0] in platform_owners

    def instantiated_for_platform(referrer, target):
        """A template of a library outside the tree (std::function's manager, say) instantiated
        over a platform entity (a lambda in the stand-in's inline code) is that code's own."""
        return os.path.isabs(place[referrer][0]) and name_of(target) in demangled[package.functions[referrer][0]]

    uses = collections.defaultdict(set)  # name -> places in the package
    for referrer, target in package.code_references():
        if (target in inline_platform or target in platform_symbols) and referrer in place \
                and not place[referrer][1] and not instantiated_for_platform(referrer, target):
            uses[name_of(target)].add(f"{place[referrer][0]} ({name_of(referrer)})")
    data_refs = list(package.data_references(inline_platform)) \
        + list(package.dynamic_data_references(platform_symbols))
    for owner, target in data_refs:
        if not data_is_platform(owner):
            uses[name_of(target)].add(demangled[owner].split("<")[0] if " for " in demangled[owner]
                                      else canonical(demangled[owner]))

    faults = sorted((name, places) for name, places in uses.items() if not allowed(name, listed))
    if faults:
        print(f"the package uses {len(faults)} platform names that {os.path.basename(tools.names)} does not hold:")
        for name, places in faults:
            shown = sorted(places)
            more = f" and {len(shown) - 4} more" if len(shown) > 4 else ""
            print(f"  {name}\n    used by " + "\n            ".join(shown[:4]) + more)
        return 1
    print(f"the package uses {len(uses)} platform names, each of them listed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
