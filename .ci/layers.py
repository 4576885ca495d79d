#!/usr/bin/env python3
"""The #include "..." lines of src/ against the layer order in HACKING.md.

    .ci/layers.py [--order FILE] [--src DIR]

The order is the fenced block marked `layers` in HACKING.md (--order to read
another file): one room a line, lowest first, then the rooms it may use.
"below" stands for every room of the order listed above it; a line that
begins with "program" names a program folder, which stands beside the order,
may use only the rooms it lists, and is used by no other room. A room is a
folder of src/ (with all below it); the files at the top of src/ are the
room "(top)".

Fails (status 1) on an include that points up the order, one sideways into
a room the order does not allow, one that names no file of src/, a folder
the order does not name, and a circle of includes. Circles are looked for
between units, a unit being a header with the .cpp files of its stem in the
same folder (NAME.h, NAME.cpp, NAME_posix.cpp, NAME_windows.cpp): a.cpp
including b.h while b.cpp includes a.h is a circle, though no file includes
itself. Status 2: the order block cannot be read.
"""

import argparse
import os
import re
import sys

TOP = "(top)"
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
HOST_SUFFIXES = ("_posix", "_windows")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


class orderError(Exception):
    pass


class layerOrder:
    """The rooms in order, and what each may use."""

    def __init__(self):
        self.position = {}  # room -> index in the order; programs too
        self.programs = set()
        self.allowed = {}  # room -> set of rooms it may use

    def add(self, room, uses, program):
        if room in self.position:
            raise orderError(f"{room} is listed twice")
        if room != TOP and not re.fullmatch(r"[A-Za-z0-9_.-]+", room):
            raise orderError(f"{room} is not a folder name")
        allowed = set()
        for name in uses:
            if name == "-":
                continue
            if name == "below":
                if program:
                    raise orderError(f"program {room} must name the rooms it uses")
                allowed |= {r for r in self.position if r not in self.programs}
            elif name not in self.position or name in self.programs:
                raise orderError(f"{room} may use {name}, which is not a room listed above it")
            else:
                allowed.add(name)
        self.position[room] = len(self.position)
        self.allowed[room] = allowed
        if program:
            self.programs.add(room)


def read_order(path):
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
    except OSError as e:
        raise orderError(f"cannot read {path}: {e.strerror}")
    try:
        start = lines.index("```layers")
        end = lines.index("```", start + 1)
    except ValueError:
        raise orderError(f"{path} holds no ```layers block")
    order = layerOrder()
    for line in lines[start + 1 : end]:
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        program = words[0] == "program"
        if program:
            words = words[1:]
            if not words:
                raise orderError("a program line names no folder")
        order.add(words[0], words[1:], program)
    if not order.position:
        raise orderError(f"the layers block of {path} lists no room")
    return order


def room_of(relative):
    head, sep, _ = relative.partition("/")
    return head if sep else TOP


def unit_of(relative):
    """A header and the .cpp files of its stem, in one folder, are one unit."""
    folder, name = os.path.split(relative)
    stem = os.path.splitext(name)[0]
    for suffix in HOST_SUFFIXES:
        if stem.endswith(suffix) and len(stem) > len(suffix):
            stem = stem[: -len(suffix)]
    return os.path.join(folder, stem)


def source_files(src):
    files = []
    for folder, dirs, names in os.walk(src):
        dirs.sort()
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                files.append(os.path.relpath(os.path.join(folder, name), src))
    return files


def resolve(src, relative, target):
    """The file an include names, relative to src/: the including file's own
    folder first, then src/, as the compiler looks. None when neither."""
    for base in (os.path.dirname(relative), ""):
        path = os.path.normpath(os.path.join(base, target))
        if not path.startswith("..") and os.path.isfile(os.path.join(src, path)):
            return path
    return None


def includes_of(src, relative):
    """(line number, text) of each #include "..." line."""
    with open(os.path.join(src, relative), encoding="utf-8", errors="surrogateescape") as f:
        for number, line in enumerate(f, 1):
            found = INCLUDE.match(line)
            if found:
                yield number, found.group(1)


def layer_finding(order, source, target):
    """Why an include from room source into room target is not allowed, or
    None when it is."""
    if source == target or target in order.allowed[source]:
        return None
    if target in order.programs:
        return f"sideways into the program folder {target}/, which no other room may use"
    if source in order.programs:
        return f"sideways: the program folder {source}/ may use only {', '.join(sorted(order.allowed[source])) or 'itself'}"
    if order.position[target] > order.position[source]:
        return f"points up the layer order, from {source} to {target}"
    return f"sideways: the order does not let {source} use {target}"


def strongly_connected(graph):
    """Tarjan's components, each a list of units, of the unit graph."""
    index, low, stack, on_stack, parts = {}, {}, [], set(), []

    def visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for next_unit in sorted(graph.get(unit, {})):
            if next_unit not in index:
                visit(next_unit)
                low[unit] = min(low[unit], low[next_unit])
            elif next_unit in on_stack:
                low[unit] = min(low[unit], index[next_unit])
        if low[unit] == index[unit]:
            part = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                part.append(member)
                if member == unit:
                    break
            parts.append(sorted(part))

    sys.setrecursionlimit(max(1000, 4 * len(graph) + 100))
    for unit in sorted(graph):
        if unit not in index:
            visit(unit)
    return parts


def circle_through(graph, part):
    """One circle inside a component: a path from its first unit back to it."""
    members = set(part)
    start = part[0]
    came_from = {start: None}
    queue = [start]
    for unit in queue:
        for next_unit in sorted(graph[unit]):
            if next_unit == start:
                path = [unit]
                while came_from[path[-1]] is not None:
                    path.append(came_from[path[-1]])
                return list(reversed(path)) + [start]
            if next_unit in members and next_unit not in came_from:
                came_from[next_unit] = unit
                queue.append(next_unit)
    return part + [start]


def check(src, order):
    findings = []
    graph = {}  # unit -> {unit: (file, line, include text)}
    unnamed = set()
    for relative in source_files(src):
        source_room = room_of(relative)
        if source_room not in order.position:
            unnamed.add(source_room)
        graph.setdefault(unit_of(relative), {})
        for number, text in includes_of(src, relative):
            where = f"src/{relative}:{number}: #include \"{text}\""
            target = resolve(src, relative, text)
            if target is None:
                findings.append(f"{where} names no file of src/")
                continue
            target_room = room_of(target)
            if source_room in order.position and target_room in order.position:
                finding = layer_finding(order, source_room, target_room)
                if finding:
                    findings.append(f"{where} {finding}")
            if unit_of(target) != unit_of(relative):
                graph[unit_of(relative)].setdefault(unit_of(target), (relative, number, text))
    for room in sorted(unnamed):
        shown = "the files at the top of src/" if room == TOP else f"src/{room}/"
        findings.append(f"{shown}: a room the layer order does not name")
    for part in strongly_connected(graph):
        if len(part) > 1:
            circle = circle_through(graph, part)
            steps = []
            for a, b in zip(circle, circle[1:]):
                relative, number, text = graph[a][b]
                steps.append(f"src/{relative}:{number} includes \"{text}\"")
            findings.append("circle of includes: " + ", ".join(steps))
    return findings


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description="Checks the includes of src/ against the layer order.")
    parser.add_argument("--order", default=os.path.join(root, "HACKING.md"), help="the file with the layers block")
    parser.add_argument("--src", default=os.path.join(root, "src"), help="the source tree")
    args = parser.parse_args()
    try:
        order = read_order(args.order)
    except orderError as e:
        print(f"layers.py: {e}", file=sys.stderr)
        return 2
    if not os.path.isdir(args.src):
        print(f"layers.py: {args.src} is not a folder", file=sys.stderr)
        return 2
    findings = check(args.src, order)
    for finding in findings:
        print(finding, file=sys.stderr)
    if findings:
        return 1
    print(f"layers: every include of {args.src} points down the order of {len(order.position)} rooms, no circle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
