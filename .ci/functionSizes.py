#!/usr/bin/env python3
"""How long the functions of src/ are: the median, the longest, and every
function longer than a limit.

    .ci/functionSizes.py [--over N] [--src DIR]

A function's length is its lines from the first line of its head to its
closing brace, both counted, blank and comment lines inside it too. The
reading is rough but enough for C++ written as this project writes it:
comments, literals and preprocessor lines are blanked, and a brace at namespace or class level
opens a function when the text before it holds a "(" and no "=" outside
parentheses, and does not begin a namespace, class, struct, union or enum.
Not a CI step: a figure for reviews.
"""

import argparse
import os
import re
import statistics

TYPE_WORDS = ("namespace", "class", "struct", "union", "enum")


def blanked(text):
    """text with comments and the insides of literals made blanks, line
    feeds kept, so that positions and line numbers stay."""
    out = list(text)
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                out[i] = " "
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            for j in range(i, end):
                if out[j] != "\n":
                    out[j] = " "
            i = end
        elif c in "\"'" and not (c == "'" and i > 0 and text[i - 1].isalnum()):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            for k in range(i + 1, min(j, n)):
                out[k] = " "
            i = j + 1
        else:
            i += 1
    return without_directives("".join(out))


def without_directives(text):
    """Preprocessor lines, with their continuations, made blanks."""
    lines = text.split("\n")
    continued = False
    for k, line in enumerate(lines):
        if continued or line.lstrip().startswith("#"):
            continued = line.endswith("\\")
            lines[k] = " " * len(line)
    return "\n".join(lines)


def outside_parens(head):
    depth, kept = 0, []
    for c in head:
        if c in "([":
            depth += 1
        elif c in ")]":
            depth -= 1
        elif depth == 0:
            kept.append(c)
    return "".join(kept)


def is_function_head(head):
    words = head.split()
    if not words or "(" not in head:
        return False
    stripped = re.sub(r"^\s*template\s*<[^>]*>\s*", "", head)
    first = stripped.split()[0] if stripped.split() else ""
    if first in TYPE_WORDS or first.startswith(("enum", "struct", "class")):
        return False
    plain = re.sub(r"operator\s*[^\s(]+", "operator", head)
    return "=" not in outside_parens(plain)


def name_of(head):
    before = head.split("(", 1)[0].split()
    return before[-1] if before else "?"


def functions_of(path):
    """(name, first line, lines) of each function of one file."""
    text = blanked(open(path, encoding="utf-8", errors="surrogateescape").read())
    found = []
    stack = []  # for each open brace: "scope", "function" or "other"
    boundary = 0  # where the text before the next brace at this level starts
    for at, c in enumerate(text):
        if c == "{":
            inside = "function" in stack or "other" in stack
            if inside:
                stack.append("other")
                continue
            head = text[boundary:at]
            words = head.split()
            if is_function_head(head):
                start = boundary + len(head) - len(head.lstrip())
                stack.append(("function", start, name_of(head)))
            elif words and (words[0] in ("namespace", "class", "struct", "union") or
                            words[0].startswith("extern")):
                stack.append("scope")
            else:
                stack.append("other")
            boundary = at + 1
        elif c == "}":
            top = stack.pop() if stack else "scope"
            if isinstance(top, tuple):
                _, start, name = top
                first = text.count("\n", 0, start) + 1
                last = text.count("\n", 0, at) + 1
                found.append((name, first, last - first + 1))
            if not any(isinstance(s, tuple) or s == "other" for s in stack):
                boundary = at + 1
        elif c == ";" and not any(isinstance(s, tuple) or s == "other" for s in stack):
            boundary = at + 1
    return found


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description="Function lengths in src/.")
    parser.add_argument("--over", type=int, default=30, help="list the functions longer than this")
    parser.add_argument("--src", default=os.path.join(root, "src"))
    args = parser.parse_args()
    every = []
    for folder, dirs, names in os.walk(args.src):
        dirs.sort()
        for name in sorted(names):
            if name.endswith((".cpp", ".h")):
                path = os.path.join(folder, name)
                shown = os.path.relpath(path, os.path.dirname(args.src))
                every += [(lines, shown, first, fn) for fn, first, lines in functions_of(path)]
    if not every:
        print("no functions found")
        return
    lengths = sorted(lines for lines, *_ in every)
    longest = max(every)
    print(f"{len(every)} functions; median {statistics.median(lengths):g} lines, "
          f"mean {statistics.mean(lengths):.1f}, longest {longest[0]} ({longest[3]}, {longest[1]}:{longest[2]})")
    over = sorted((f for f in every if f[0] > args.over), reverse=True)
    print(f"over {args.over} lines: {len(over) or 'none'}")
    for lines, shown, first, fn in over:
        print(f"  {lines:4d}  {fn}  {shown}:{first}")


if __name__ == "__main__":
    main()
