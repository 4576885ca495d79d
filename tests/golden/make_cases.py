#!/usr/bin/env python3
"""Writes the golden case folders under cases/ from the descriptions below.

The expected bytes here are worked out by hand from the tool's rules, never
copied from its output. Run it after editing a case; it rewrites only the
folders it describes (prefix "g-"), so other cases in cases/ stay as they are.
The warning kinds' names and texts come from the table in the code, through
the warningkinds program of a build (see warning_texts below).
"""
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CASES = os.path.join(HERE, "cases")
BANNER = "hexport 1.0 - writes a module's header from its EXPORT marks"


def b(text):
    return text.encode("latin-1")


def stored(lines):
    """The tool's stored form: every line ends in CR LF."""
    return b"".join(b(line) + b"\r\n" for line in lines)


def source(lines):
    return "".join(line + "\n" for line in lines)


def guard(name):
    return ["#ifndef " + name, "#define " + name, ""]


EPILOGUE = ["", "#endif"]


def progress(src, out):
    return [BANNER, src + " -> " + out]


def warning_texts():
    """The kinds' names and texts from the table in the code, through the
    warningkinds program of a build (HEXPORT_WARNING_KINDS names it; else
    build/warningkinds of this checkout): name, then text, tab-separated,
    and perhaps more fields after them."""
    program = os.environ.get("HEXPORT_WARNING_KINDS") or os.path.join(ROOT, "build", "warningkinds")
    if not os.access(program, os.X_OK):
        sys.exit("make_cases.py: no warning kinds program at %s; build it first "
                 "(cmake --build build) or name it in HEXPORT_WARNING_KINDS" % program)
    listed = subprocess.run([program], stdout=subprocess.PIPE, check=True).stdout.decode("latin-1")
    return dict(line.split("\t")[:2] for line in listed.splitlines())


WARNING_TEXT = warning_texts()
warned = set()

written = []

# The host's texts for the failures the cases provoke. A Windows build
# writes its own host's text in their place, so the runner is told which
# line ends in which of them (the file "reasons", a line for each line of
# stderr).
POSIX_REASONS = ("No such file or directory", "Is a directory", "File too large",
                 "No space left on device")


def reasons(stderr):
    return [next((r for r in POSIX_REASONS if line.endswith(": " + r)), "") for line in stderr]


def case(name, args, files=None, stdin=None, env=None, expected=None,
         stdout=None, stderr=(), status=0, limits=None, stdout_to=None, posix_only=None,
         programs=(), plain_status=None, namespaces=False):
    """posix_only: why the case cannot run on Windows; the runner skips it
    there. programs: the files that are executable. plain_status: the
    status of the run without its warning options, when it differs.
    namespaces: pieces stand in namespaces, so that the run with -N added
    differs."""
    d = os.path.join(CASES, "g-" + name)
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    written.append("g-" + name)

    def put(rel, data):
        p = os.path.join(d, rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "wb") as f:
            f.write(data if isinstance(data, bytes) else b(data))

    if args is not None:
        put("args", "".join(a + "\n" for a in args))
    for rel, data in (files or {}).items():
        if rel.endswith("/"):
            put(os.path.join("files", rel, ".keep"), b"")
        else:
            put(os.path.join("files", rel), data)
    for rel in programs:
        os.chmod(os.path.join(d, "files", rel), 0o755)
    for rel, lines in (expected or {}).items():
        put(os.path.join("expected", rel), lines if isinstance(lines, bytes) else stored(lines))
    if stdin is not None:
        put("stdin", stdin)
    if env:
        put("env", "".join(e + "\n" for e in env))
    if stdout is None:
        stdout = progress(args[0], "?")
    put("stdout", stdout if isinstance(stdout, bytes) else stored(stdout))
    if stderr:
        put("stderr", stored(stderr))
        if any(reasons(stderr)):
            put("reasons", "".join(r + "\n" for r in reasons(stderr)))
    put("status", "%d\n" % status)
    if limits:
        put("limits", limits)
    if stdout_to:
        put("stdout-to", stdout_to + "\n")
    if posix_only:
        put("posix-only", posix_only + "\n")
    if namespaces:
        put("uses-namespaces", "")
    if plain_status is not None:
        put("plain-status", "%d\n" % plain_status)


# --- command line, output names and guard -------------------------------

ONE_EXPORT = source(["EXPORT int x;"])
BODY = ["", "extern int x;"]

for name, src, out, hname, path in [
    ("plain", "util.c", "util.h", "UTIL_H", "util.c"),
    ("directories", "src/util.c", "util.h", "UTIL_H", "src/util.c"),
    ("drive-and-backslashes", "C:\\src\\util.cpp", "util.h", "UTIL_H", "C:\\src\\util.cpp"),
    ("upper-case", "UTIL.C", "UTIL.h", "UTIL_H", "UTIL.C"),
    ("two-dots", "util.old.c", "util.h", "UTIL_OLD_H", "util.old.c"),
    ("digit", "file2.c", "file2.h", "FILE__H", "file2.c"),
    ("dot-dot-component", "..\\src\\util.c", "util.h", "__H", "..\\src\\util.c"),
    ("dot-component", "./util.c", "util.h", "_H", "util.c"),
    ("dotted-directory", "dir.x/util.c", "util.h", "DIR_H", "dir.x/util.c"),
    ("drive-relative", "C:util.c", "util.h", "C_UTIL_H", "C:util.c"),
]:
    case("name-" + name, [src], files={path: ONE_EXPORT},
         expected={out: guard(hname) + BODY + EPILOGUE},
         stdout=progress(src, out))

case("name-without-dot", ["src/util"], files={"src/util": ONE_EXPORT},
     expected={"util": BODY + [""]}, stdout=progress("src/util", "util"))

case("name-stdin", ["-"], stdin=ONE_EXPORT,
     stdout=progress("-", "-") + BODY + [""])

case("name-none", None, stdin=ONE_EXPORT, stdout=progress("", ""),
     stderr=['hexport: line 0 (NR=1): output file "": No such file or directory'], status=1)

case("options-compare-and-lines", ["util.c", "-C", "-l"], files={"util.c": ONE_EXPORT},
     env=["SHELL=/bin/true"],
     expected={"util.h$$": guard("UTIL_H") + ["", '#line 1 "util.c"', "extern int x;"] + EPILOGUE},
     stdout=progress("util.c", "util.h"), namespaces=True)

case("options-other-arguments-ignored", ["util.c", "other.c", "-x", "-"],
     files={"util.c": ONE_EXPORT, "other.c": source(["EXPORT int other;"])},
     expected={"util.h": guard("UTIL_H") + BODY + EPILOGUE},
     stdout=progress("util.c", "util.h"), namespaces=True)

case("options-long-forms", ["util.c", "-line", "-Lx"], files={"util.c": ONE_EXPORT},
     expected={"util.h": guard("UTIL_H") + ["", '#line 1 "util.c"', "extern int x;"] + EPILOGUE},
     stdout=progress("util.c", "util.h"), namespaces=True)

case("options-double-dash", ["--", "util.c", "-L"], files={"util.c": ONE_EXPORT},
     expected={"util.h": guard("UTIL_H") + ["", '#line 1 "util.c"', "extern int x;"] + EPILOGUE},
     stdout=progress("util.c", "util.h"), namespaces=True)

case("usage-option-first", ["-L", "util.c"],
     files={"util.c": ONE_EXPORT, "util.h": "old header\n"},
     stdout=[], stderr=['Unknown option "-L"', "Usage: hexport"], status=2)

case("usage-shown-as-typed", ["--Lx"], stdout=[],
     stderr=['Unknown option "--Lx"', "Usage: hexport"], status=2)

# --- output, diagnostics and completion ----------------------------------

case("empty-source", ["util.c"], files={"util.c": ""},
     expected={"util.h": guard("UTIL_H") + EPILOGUE}, stdout=progress("util.c", "util.h"))

case("nothing-exported-no-dot", ["docs/notes"], files={"docs/notes": source(["int x;", "void f(void) {}"])},
     expected={"notes": b"\r\n"}, stdout=progress("docs/notes", "notes"))

case("existing-header-truncated", ["util.c"],
     files={"util.c": ONE_EXPORT, "util.h": "x" * 500 + "\n"},
     expected={"util.h": guard("UTIL_H") + BODY + EPILOGUE}, stdout=progress("util.c", "util.h"))

case("missing-source", ["nosuch.c"],
     expected={"nosuch.h": guard("NOSUCH_H") + EPILOGUE}, stdout=progress("nosuch.c", "nosuch.h"),
     stderr=['hexport: input file "nosuch.c": No such file or directory'], status=1)

case("missing-source-compare", ["nosuch.c", "-C"], env=["SHELL=/bin/true"],
     expected={"nosuch.h$$": guard("NOSUCH_H") + EPILOGUE}, stdout=progress("nosuch.c", "nosuch.h"),
     stderr=['hexport: input file "nosuch.c": No such file or directory'], status=1)

case("source-is-directory", ["src.c"], files={"src.c/": None},
     expected={"src.h": guard("SRC_H")}, stdout=progress("src.c", "src.h"),
     stderr=["hexport: line 0 (BEGIN): error reading file: Is a directory"], status=1,
     posix_only="a directory opens as a file only on POSIX; Windows refuses the open itself")

case("header-is-directory", ["util.c"], files={"util.c": ONE_EXPORT, "util.h/": None},
     stdout=progress("util.c", "util.h"),
     stderr=['hexport: line 0 (BEGIN): output file "util.h": Is a directory'], status=1)

case("header-would-be-source", ["util"], files={"util": ONE_EXPORT},
     stdout=progress("util", "util"),
     stderr=['hexport: line 0 (NR=1): output file "util" is the source file'], status=1)

case("header-source-itself", ["util.h"], files={"util.h": ONE_EXPORT},
     stdout=progress("util.h", "util.h"),
     stderr=['hexport: line 0 (BEGIN): output file "util.h" is the source file'], status=1)

case("binary-on-line-10", ["util.c"],
     files={"util.c": source(["EXPORT int a;"] + ["int filler;"] * 8 + ["int b\0;", "EXPORT int c;"])},
     expected={"util.h": guard("UTIL_H") + ["", "extern int a;"]},
     stdout=progress("util.c", "util.h"),
     stderr=["hexport: line 0 (NR=9): file is binary"], status=1)

LONGEST = "EXPORT int " + "x" * (2046 - len("EXPORT int ") - 1) + ";"
case("longest-line", ["util.c"], files={"util.c": source([LONGEST])},
     expected={"util.h": guard("UTIL_H") + ["", "extern" + LONGEST[6:]] + EPILOGUE},
     stdout=progress("util.c", "util.h"), namespaces=True)

case("line-too-long", ["util.c"],
     files={"util.c": source(["EXPORT int a;", "int " + "y" * 2043, "EXPORT int c;"])},
     expected={"util.h": guard("UTIL_H") + ["", "extern int a;"]},
     stdout=progress("util.c", "util.h"),
     stderr=["hexport: line 0 (NR=1): line too long: limit 2048"], status=1)

FULL = stored(guard("UTIL_H") + ["", "extern int a;", "", "extern int b;"])
case("disk-full", ["util.c"], files={"util.c": source(["EXPORT int a;", "EXPORT int b;"])},
     expected={"util.h": FULL[:40]}, limits="fsize=40", posix_only="a file size limit (setrlimit)",
     stdout=progress("util.c", "util.h"),
     stderr=["hexport: line 0 (END): error on print: File too large"], status=1)

case("standard-output-full", ["util.c"], files={"util.c": ONE_EXPORT},
     stdout_to="/dev/full", stdout=[], posix_only="/dev/full",
     stderr=["hexport: line 0 (BEGIN): error on print: No space left on device"], status=1)

case("cr-lf-and-ctrl-z", ["util.c"],
     files={"util.c": b"EXPORT int a\x1a;\r\nEXPORT const int K = 1;\r\r\nEXPORT struct s {\r\nint x;\r\n};\r\n\x1a"},
     expected={"util.h": guard("UTIL_H") + ["", "extern int a;", "", " const int K = 1;\r",
                                            "", " struct s {", "int x;", "};"] + EPILOGUE},
     stdout=progress("util.c", "util.h"), namespaces=True)

# --- the typical run -----------------------------------------------------

case("typical-run", ["strtab.c", "-L"], files={"strtab.c": source([
    "// strtab.c - string table",
    "",
    "EXPORT",
    '#include "pool.h"',
    "",
    "#ifndef EXPORT",
    "#define STRTAB_MAX 64",
    "#endif",
    "EXPORT typedef struct strtab {",
    "    int count;",
    "} STRTAB;",
    "EXPORT int strtab_add(STRTAB *t,",
    "                      const char *s)",
    "{",
    "    return t->count++;",
    "}",
])}, expected={"strtab.h": guard("STRTAB_H") + [
    "// strtab.h - string table",
    "", '#line 3 "strtab.c"', "", "#ifndef POOL_H", '#include "pool.h"', "#endif",
    "", '#line 6 "strtab.c"', "", "#define STRTAB_MAX 64",
    "", '#line 9 "strtab.c"', " typedef struct strtab {", "    int count;", "} STRTAB;",
    "", '#line 12 "strtab.c"', "extern int strtab_add(STRTAB *t,", "                      const char *s);",
] + EPILOGUE}, stdout=progress("strtab.c", "strtab.h"))

# --- leading comment copy ------------------------------------------------

def comment_case(name, lines, copied, after=()):
    case("comment-" + name, ["m.c"], files={"m.c": source(lines)},
         expected={"m.h": guard("M_H") + copied + list(after) + EPILOGUE},
         stdout=progress("m.c", "m.h"))

comment_case("block", ["/*", " * util.c - string functions", " */", "", "EXPORT int count;"],
             ["/*", " * util.h - string functions", " */"], ["", "extern int count;"])
comment_case("lines-then-export-block",
             ["// parser.cpp", "// Version 2.0", "#ifndef EXPORT", "int x;", "#endif"],
             ["// parser.h", "// Version 2.0"], ["", "", "int x;"])
comment_case("none-export-first", ["EXPORT int count;", "// later"], [], ["", "extern int count;"])
comment_case("textual-rewrites",
             ["// calls io.c and net.c", "// util.cc", "// main.CPP", "// 2.Config", "// see util.h",
              "// util.cxx util.cXX", "int x;"],
             ["// calls io.h and net.c", "// util.hc", "// main.hPP", "// 2.honfig", "// see util.h",
              "// util.h util.cXX"])
comment_case("second-block-not-copied", ["/* one */", "/* two */", "EXPORT int n;"],
             ["/* one */"], ["", "extern int n;"])
comment_case("code-with-line-comment", ["// main module", "int debug = 0; // off", "", "// not copied"],
             ["// main module", "int debug = 0; // off"])
comment_case("indented-block", ["  /* notes */", "EXPORT int n;"], [], ["", "extern int n;"])
comment_case("one-line-block", ["/* util.c */", "int x;"], ["/* util.h */"])
comment_case("only-line", ["// util.c"], ["// util.h"])
comment_case("block-then-line-comment", ["/* a.c", " b.c */ c.c", "// d.c", "e.c"],
             ["/* a.h", " b.h */ c.c", "// d.h"])
comment_case("unterminated-block", ["/* open.c", " * more"], ["/* open.h", " * more"])

# --- conditional export blocks -------------------------------------------

case("block-with-markers", ["src\\io.c", "-L"], files={"src\\io.c": source(
    ["int filler;"] * 6 + ["EXPORT int count;", "int filler;", "int filler;",
                           "#ifndef EXPORT", "#define BUFSIZE 512", "typedef struct buf BUF;", "#endif",
                           "EXPORT", '#include "io.h"'])},
     expected={"io.h": guard("IO_H") + [
         "", '#line 7 "src\\io.c"', "extern int count;",
         "", '#line 10 "src\\io.c"', "", "#define BUFSIZE 512", "typedef struct buf BUF;",
         "", '#line 14 "src\\io.c"', "", "#ifndef IO_H", '#include "io.h"', "#endif"] + EPILOGUE},
     stdout=progress("src\\io.c", "io.h"))

case("blocks", ["blocks.c"], files={"blocks.c": source([
    "int a;",
    "#ifndef EXPORT",
    "#ifdef DEBUG",
    "EXPORT\tint trace;",
    "#else",
    "    #define trace 0",
    "#endif",
    "#endif /* EXPORT */",
    "#ifndef EXPORT_H",
    "int hidden1;",
    "#endif",
    "#ifndef export",
    "#endif",
    "#IFNDEF EXPORT",
    "#if !defined(EXPORT)",
    "#endif",
    "   #ifndef   EXPORT",
    "EXPORT",
    "#ifndef EXPORT",
    "int inner;",
    "#endif/*x*/",
    "#endif",
    "\tint still_inside;  ",
    "#endif",
    "#ifndef EXPORT // second",
    "# if X",
    "  #if(Y)",
    "#elif Z",
    "#endif",
    "#endif",
    "int after;",
])}, expected={"blocks.h": guard("BLOCKS_H") + [
    "", "", "#ifdef DEBUG", " int trace;", "#else", "    #define trace 0", "#endif",
    "", "", "", "#ifndef EXPORT", "int inner;", "#endif/*x*/", "#endif", "\tint still_inside;  ",
    "", "", "# if X", "  #if(Y)", "#elif Z", "#endif",
] + EPILOGUE}, stdout=progress("blocks.c", "blocks.h"))

case("block-unterminated", ["u.c"], files={"u.c": source(["int a;", "#ifndef EXPORT", "int x;", "EXPORT int y;"])},
     expected={"u.h": guard("U_H") + ["", "", "int x;", " int y;"] + EPILOGUE},
     stdout=progress("u.c", "u.h"))

# --- exported declarations -----------------------------------------------

case("declarations", ["decls.c"], files={"decls.c": source([
    "int first;",
    "EXPORT int foo(int a, int b)",
    "EXPORT int x = 5;",
    "EXPORT int count;",
    "EXPORT extern int y;",
    "EXPORT\tunsigned   long\ttotal ;",
    "EXPORT int f(void) {",
    "EXPORT int f(int a) { return a; }",
    "EXPORT void g(int a = 0)",
    "EXPORT bool operator==(const P &a, const P &b)",
    "EXPORT int cooperator = 3;",
    "EXPORT int foo(int a,",
    "        int b)",
    "EXPORT int foo(int a,",
    "        int b);",
    "EXPORT int foo(int a,",
    "        int b = 0)",
    "EXPORT char *names[] = {",
    '    "a", "b"',
    "};",
    "EXPORT structure s;",
    "EXPORT Struct S2 t;",
    "EXPORT static int hidden;",
    "EXPORT int g(int a))",
    "int b;",
    "int c(;",
])}, expected={"decls.h": guard("DECLS_H") + [
    "", "extern int foo(int a, int b);",
    "", "extern int x ;",
    "", "extern int count;",
    "", " extern int y;",
    "", "extern unsigned long total ;",
    "", "extern int f(void) {;",
    "", "extern int f(int a) { return a;",
    "", "extern void g(int a = 0);",
    "", "extern bool operator==(const P &a, const P &b);",
    "", "extern int cooperator = 3;;",
    "", "extern int foo(int a,", "        int b);",
    "", "extern int foo(int a,", "        int b);;",
    "", "extern int foo(int a,", "        int b ;",
    "", "extern char *names[] ;",
    "", "extern structure s;",
    "", "extern Struct S2 t;",
    "", "extern static int hidden;",
    "", "extern int g(int a))", "int b;", "int c(;;",
] + EPILOGUE}, stdout=progress("decls.c", "decls.h"))

case("declaration-unterminated", ["d.c"], files={"d.c": source(["int a;", "EXPORT int f(int a,", "  int b"])},
     expected={"d.h": guard("D_H") + ["", "extern int f(int a,", "  int b"] + EPILOGUE},
     stdout=progress("d.c", "d.h"))

case("definitions", ["defs.c"], files={"defs.c": source([
    "int first;",
    "EXPORT typedef unsigned char BYTE;",
    "EXPORT const int LIMIT = 10;",
    "EXPORT struct point {",
    "    int x, y;",
    "};",
    "EXPORT typedef struct",
    "{",
    "    int n;",
    "} COUNT;",
    "EXPORT inline int sq(int v)",
    "{",
    "    return v * v;",
    "}",
    "EXPORT template<class T>",
    "T maxof(T a, T b) { return a > b ? a : b; }",
    "EXPORT const_iterator begin();",
    "EXPORT struct s { /* { */",
    "int a;",
    "};",
    "};",
    "EXPORT   enum\tcolour { RED,   GREEN };",
    "EXPORT class Shape {",
    "  public:",
    "    virtual ~Shape() {}",
    "};",
    "EXPORT union u { int i; float f; };",
    "EXPORT typedef int T; }",
    "{",
    "ok;",
    "int after;",
])}, expected={"defs.h": guard("DEFS_H") + [
    "", " typedef unsigned char BYTE;",
    "", " const int LIMIT = 10;",
    "", " struct point {", "    int x, y;", "};",
    "", " typedef struct", "{", "    int n;", "} COUNT;",
    "", " inline int sq(int v)", "{", "    return v * v;", "}",
    "", " template<class T>", "T maxof(T a, T b) { return a > b ? a : b; }",
    "", " const_iterator begin();",
    "", " struct s { /* { */", "int a;", "};", "};",
    "", " enum colour { RED, GREEN };",
    "", " class Shape {", "  public:", "    virtual ~Shape() {}", "};",
    "", " union u { int i; float f; };",
    "", " typedef int T; }", "{", "ok;",
] + EPILOGUE}, stdout=progress("defs.c", "defs.h"))

case("definition-unterminated", ["o.c"], files={"o.c": source(["int a;", "EXPORT struct open {", "int a;"])},
     expected={"o.h": guard("O_H") + ["", " struct open {", "int a;"] + EPILOGUE},
     stdout=progress("o.c", "o.h"))

case("marker-only", ["mk.c"], files={"mk.c": source([
    "int first;",
    "EXPORT",
    '#include "io.h"',
    "EXPORT // wrapped",
    '#include "mod2.h"',
    "EXPORT",
    "#include <stdio.h>",
    "EXPORT",
    '#include "sys/io.h"',
    "EXPORT /* macros */",
    "#define MAX(a, b) \\",
    "    ((a) > (b) ? (a) : (b))",
    "EXPORT",
    "int n;",
    "EXPORT /*x*/ int y;",
    "#define Y 1",
    "EXPORT",
    "EXPORT int x;",
    "EXPORT int z;",
    "EXPORT",
    '#include"io.h"',
    "EXPORT",
    "#define A \\ ",
    "int not_continued;",
    "EXPORT",
    "#ifndef EXPORT",
    "int inblock;",
    "#endif",
    "EXPORT //next",
    "  #pragma once",
    "EXPORT",
    '#include "util_h"',
    "EXPORT",
    '  #include  "x1.H" // trailing',
    "EXPORT",
    '#include "io.hpp"',
])}, expected={"mk.h": guard("MK_H") + [
    "", "", "#ifndef IO_H", '#include "io.h"', "#endif",
    "", "", "#ifndef MOD2_H", '#include "mod2.h"', "#endif",
    "", "", "#include <stdio.h>",
    "", "", '#include "sys/io.h"',
    "", "", "#define MAX(a, b) \\", "    ((a) > (b) ? (a) : (b))",
    "", "",
    "", "", "#define Y 1",
    "", "", "", "extern int z;",
    "", "", '#include"io.h"',
    "", "", "#define A \\ ",
    "", "", "#ifndef EXPORT",
    "", "", "  #pragma once",
    "", "", "#ifndef UTIL_H", '#include "util_h"', "#endif",
    "", "", "#ifndef X1_H", '  #include  "x1.H" // trailing', "#endif",
    "", "", '#include "io.hpp"',
] + EPILOGUE}, stdout=progress("mk.c", "mk.h"))

case("marker-only-last-line", ["e.c"], files={"e.c": source(["int a;", "EXPORT"])},
     expected={"e.h": guard("E_H") + ["", ""] + EPILOGUE}, stdout=progress("e.c", "e.h"))

case("directive-continued-at-end", ["e.c", "-L"], files={"e.c": source(["int a;", "EXPORT", "#define A \\"])},
     expected={"e.h": guard("E_H") + ["", '#line 2 "e.c"', "", "#define A \\", ""] + EPILOGUE},
     stdout=progress("e.c", "e.h"))

# --- warnings (-W) ------------------------------------------------------
# Each kind beside a neighbour that must not warn. The runner also runs
# every case whose arguments hold -W once more without it, and requires the
# same files, standard output and status, and standard error without the
# warning lines.

def warning(src, line, col, kind):
    """col: the 1-based byte column where the problem shows, in the line as
    read."""
    warned.add(kind)
    place = src if line is None else "%s:%d:%d" % (src, line, col)
    return "%s: warning: %s [%s]" % (place, WARNING_TEXT[kind], kind)


case("warnings-declarations", ["decls.c", "-W"], files={"decls.c": source([
    "int first;",
    "EXPORT #define MAX 10",
    "EXPORT",
    "#define MIN 1",
    "EXPORT static int count = 0;",
    "EXPORT int count_static = 0;",
    "EXPORT using namespace std;",
    "EXPORT usings_t u;",
    "EXPORT int Shape::area() const",
    "EXPORT std::string name(void)",
    "EXPORT int f(void) {",
    "EXPORT int t[] = {1, 2};",
    "EXPORT int",
    "main(void)",
    "EXPORT int x;",
    "EXPORT int g(void) // does x",
    "EXPORT int y; // count",
    "EXPORT int cooperator = 3;",
    "EXPORT int op_count = cooperator_base;",
    "EXPORT int a = 1, b = 2;",
    "EXPORT int c, d;",
])}, expected={"decls.h": guard("DECLS_H") + [
    "", "extern #define MAX 10;",
    "", "", "#define MIN 1",
    "", "extern static int count ;",
    "", "extern int count_static ;",
    "", "extern using namespace std;",
    "", "extern usings_t u;",
    "", "extern int Shape::area() const;",
    "", "extern std::string name(void);",
    "", "extern int f(void) {;",
    "", "extern int t[] ;",
    "", "extern int;",
    "", "extern int x;",
    "", "extern int g(void) // does x;",
    "", "extern int y;",
    "", "extern int cooperator = 3;;",
    "", "extern int op_count ;",
    "", "extern int a ;",
    "", "extern int c, d;",
] + EPILOGUE}, stdout=progress("decls.c", "decls.h"), stderr=[
    warning("decls.c", 2, 8, "directive"),
    warning("decls.c", 5, 8, "static"),
    warning("decls.c", 7, 8, "not-a-declaration"),
    warning("decls.c", 9, 12, "qualified-name"),
    warning("decls.c", 11, 20, "head-brace"),
    warning("decls.c", 13, 1, "split-head"),
    warning("decls.c", 16, 20, "comment-swallows"),
    warning("decls.c", 18, 23, "initializer-kept"),
    warning("decls.c", 20, 17, "lost-declarators"),
])

case("warnings-definitions", ["defs.c", "-w"], files={"defs.c": source([
    "int first;",
    "EXPORT const char *version(void)",
    "{",
    '    return "1";',
    "}",
    "EXPORT extern const char *version(void)",
    "EXPORT struct point origin = {0, 0};",
    "EXPORT struct point {",
    "    int x, y;",
    "};",
    "EXPORT struct node *head;",
    "EXPORT struct node *make(void);",
    "EXPORT const int LIMIT = 10;",
    "EXPORT const char *name(void);",
    "EXPORT struct s { int a; } s_default;",
    "EXPORT class C { void f() { } };",
])}, expected={"defs.h": guard("DEFS_H") + [
    "", " const char *version(void)", "{", '    return "1";', "}",
    "", " extern const char *version(void);",
    "", " struct point origin = {0, 0};",
    "", " struct point {", "    int x, y;", "};",
    "", " struct node *head;",
    "", " struct node *make(void);",
    "", " const int LIMIT = 10;",
    "", " const char *name(void);",
    "", " struct s { int a; } s_default;",
    "", " class C { void f() { } };",
] + EPILOGUE}, stdout=progress("defs.c", "defs.h"), stderr=[
    warning("defs.c", 2, 1, "body-copied"),
    warning("defs.c", 7, 1, "object-defined"),
    warning("defs.c", 11, 1, "object-defined"),
    warning("defs.c", 13, 1, "object-defined"),
    warning("defs.c", 15, 1, "object-defined"),
])

case("warnings-const-in-cpp", ["util.cpp", "-Wall"], files={"util.cpp": source([
    "EXPORT const int LIMIT = 10;",
    'EXPORT const char *greeting = "hi";',
    'EXPORT const char *const motto = "x";',
])}, expected={"util.h": guard("UTIL_H") + [
    "", " const int LIMIT = 10;",
    "", ' const char *greeting = "hi";',
    "", ' const char *const motto = "x";',
] + EPILOGUE}, stdout=progress("util.cpp", "util.h"),
    stderr=[warning("util.cpp", 2, 1, "object-defined")])

case("warnings-markers", ["mk.c", "-L", "-W"], files={"mk.c": source([
    "int first;",
    "EXPORT",
    "int n;",
    "EXPORT",
    "#define N 1",
    "EXPORT /*x*/ int y;",
    "#define Y 1",
    "EXPORT /* macros */",
    "#define Z 1",
    "EXPORT",
    "#ifdef HAVE_X",
    "EXPORT",
    "#if DEBUG",
    "EXPORT",
    "#endif",
    "EXPORT",
    "",
])}, expected={"mk.h": guard("MK_H") + [
    "", '#line 2 "mk.c"', "",
    "", '#line 4 "mk.c"', "", "#define N 1",
    "", '#line 6 "mk.c"', "", "#define Y 1",
    "", '#line 8 "mk.c"', "", "#define Z 1",
    "", '#line 10 "mk.c"', "", "#ifdef HAVE_X",
    "", '#line 12 "mk.c"', "", "#if DEBUG",
    "", '#line 14 "mk.c"', "", "#endif",
    "", '#line 16 "mk.c"', "",
] + EPILOGUE}, stdout=progress("mk.c", "mk.h"), stderr=[
    warning("mk.c", 3, 1, "swallowed-line"),
    warning("mk.c", 6, 14, "ignored-text"),
    warning("mk.c", 11, 1, "open-conditional"),
])

case("warnings-blocks", ["blk.c", "-W"], files={"blk.c": source([
    "int first;",
    "#ifndef EXPORT",
    "EXPORT int x;",
    "EXPORT extern int y;",
    "#define B 1",
    "#endif",
    "#ifndef EXPORT",
    "EXPORT int f(void);",
    "int z;",
])}, expected={"blk.h": guard("BLK_H") + [
    "", "", " int x;", " extern int y;", "#define B 1",
    "", "", " int f(void);", "int z;",
] + EPILOGUE}, stdout=progress("blk.c", "blk.h"), stderr=[
    warning("blk.c", 3, 1, "block-object"),
    warning("blk.c", 7, 1, "unterminated"),
])

case("warnings-leading-comment", ["cmt.c", "-W"], files={"cmt.c": source([
    "// cmt.c - helpers",
    "#include <stdio.h> // printf",
    "int debug = 0; // off",
    "void helper(void); // proto",
    "EXPORT int count; // n",
    "",
    "EXPORT int z;",
])}, expected={"cmt.h": guard("CMT_H") + [
    "// cmt.h - helpers",
    "#include <stdio.h> // printf",
    "int debug = 0; // off",
    "void helper(void); // proto",
    "EXPORT int count; // n",
    "", "extern int z;",
] + EPILOGUE}, stdout=progress("cmt.c", "cmt.h"), stderr=[
    warning("cmt.c", 3, 1, "comment-copied"),
    warning("cmt.c", 5, 1, "comment-copied"),
])

case("warnings-unterminated-comment", ["open.c", "-W"], files={"open.c": source(["/* open.c", " * more"])},
     expected={"open.h": guard("OPEN_H") + ["/* open.h", " * more"] + EPILOGUE},
     stdout=progress("open.c", "open.h"), stderr=[warning("open.c", 1, 1, "unterminated")])

case("warnings-unterminated-declaration", ["d.c", "-W"],
     files={"d.c": source(["int a;", "EXPORT int f(int a,", "  int b"])},
     expected={"d.h": guard("D_H") + ["", "extern int f(int a,", "  int b"] + EPILOGUE},
     stdout=progress("d.c", "d.h"), stderr=[warning("d.c", 2, 1, "unterminated")])

case("warnings-unterminated-definition", ["o.c", "-W"],
     files={"o.c": source(["int a;", "EXPORT struct open {", "int a;"])},
     expected={"o.h": guard("O_H") + ["", " struct open {", "int a;"] + EPILOGUE},
     stdout=progress("o.c", "o.h"), stderr=[warning("o.c", 2, 1, "unterminated")])

case("warnings-line-marker-name", ["src\\io.c", "-L", "-C", "-W"], env=["SHELL=/bin/true"],
     files={"src\\io.c": source(["EXPORT int f(void) {"])},
     expected={"io.h$$": guard("IO_H") + ["", '#line 1 "src\\io.c"', "extern int f(void) {;"] + EPILOGUE},
     stdout=progress("src\\io.c", "io.h"), stderr=[
         warning("src\\io.c", None, None, "line-marker-name"),
         warning("src\\io.c", 1, 20, "head-brace"),
     ])

case("warnings-stdin", ["-", "-W"], stdin=source(["EXPORT #define X 1", "EXPORT int ok;"]),
     stdout=progress("-", "-") + ["", "extern #define X 1;", "", "extern int ok;", ""],
     stderr=[warning("<stdin>", 1, 8, "directive")])

case("warnings-then-fatal", ["f.c", "-W"], files={"f.c": source(["EXPORT int f(void) {", "int b\0;"])},
     expected={"f.h": guard("F_H") + ["", "extern int f(void) {;"]},
     stdout=progress("f.c", "f.h"), stderr=[
         warning("f.c", 1, 20, "head-brace"),
         "hexport: line 0 (NR=1): file is binary",
     ], status=1)

# --- -N: namespaces and linkage blocks ----------------------------------
# The header's own lines: "namespace N {", "inline namespace N {",
# 'extern "L" {' and "}", one per level, right before the piece's first
# line and after its last.

case("namespaces-nested", ["geo.cpp", "-N"], files={"geo.cpp": source([
    "// geo.cpp - shapes",
    "",
    "namespace geo {",
    "EXPORT int area(int w, int h);",
    "namespace detail {",
    "int y = 0; /* } */",
    "EXPORT struct pt {",
    "    int x;",
    "};",
    "}",
    "}",
    "namespace a::b {",
    "EXPORT inline int sq(int v) { return v * v; }",
    "}",
    "inline namespace v1 {",
    "EXPORT int ver(void);",
    "}",
    "namespace [[deprecated]] old",
    "{",
    "EXPORT int legacy(void);",
    "}",
])}, expected={"geo.h": guard("GEO_H") + [
    "// geo.h - shapes",
    "namespace geo {",
    "", "extern int area(int w, int h);",
    "namespace detail {",
    "", " struct pt {", "    int x;", "};",
    "}", "}",
    "namespace a {", "namespace b {",
    "", " inline int sq(int v) { return v * v; }",
    "}", "}",
    "inline namespace v1 {",
    "", "extern int ver(void);",
    "}",
    "namespace old {",
    "", "extern int legacy(void);",
    "}",
] + EPILOGUE}, stdout=progress("geo.cpp", "geo.h"))

# Pieces of several namespaces and outside them, one re-opened, one in an
# anonymous namespace (written as without -N), linkage blocks; braces and
# heads inside comments and literals are no nesting.
case("namespaces-interleaved", ["m.cpp", "-N", "-W"], files={"m.cpp": source([
    "int first;",
    "namespace a {",
    "EXPORT int fa(void);",
    "}",
    "EXPORT int outside(void);",
    "namespace b {",
    "EXPORT int fb(void);",
    "} // namespace b {",
    "namespace a {",
    'const char *s = "}";',
    "const char *r = R\"x(",
    "} namespace c {",
    ')x";',
    "EXPORT int fa2(void);",
    "/* } */ EXPORT int none;",
    "EXPORT int fa3(void);",
    "}",
    "namespace {",
    "EXPORT int hidden(void);",
    "}",
    'extern "C" {',
    "EXPORT int c_api(void);",
    "}",
    'extern "C++" {',
    "EXPORT int cpp_api(void);",
    "}",
])}, expected={"m.h": guard("M_H") + [
    "namespace a {",
    "", "extern int fa(void);",
    "}",
    "", "extern int outside(void);",
    "namespace b {",
    "", "extern int fb(void);",
    "}",
    "namespace a {",
    "", "extern int fa2(void);",
    "", "extern int fa3(void);",
    "}",
    "", "extern int hidden(void);",
    'extern "C" {',
    "", "extern int c_api(void);",
    "}",
    'extern "C++" {',
    "", "extern int cpp_api(void);",
    "}",
] + EPILOGUE}, stdout=progress("m.cpp", "m.h"), stderr=[warning("m.cpp", 19, 1, "namespace")])

# An #ifndef EXPORT block and a local include inside a namespace stand in
# it too; a namespace that blocks opened in the header (the way round
# without -N) is not opened again, nor closed by the tool.
case("namespaces-blocks-and-includes", ["ns.cpp", "-N"], files={"ns.cpp": source([
    "int first;",
    "namespace geo {",
    "#ifndef EXPORT",
    "#define GEO_MAX 10",
    "#endif",
    "EXPORT",
    '#include "pool.h"',
    "EXPORT int area(int w);",
    "}",
    "#ifndef EXPORT",
    "namespace old {",
    "#endif",
    "namespace old {",
    "EXPORT int legacy(void);",
    "}",
    "#ifndef EXPORT",
    "}",
    "#endif",
])}, expected={"ns.h": guard("NS_H") + [
    "namespace geo {",
    "", "", "#define GEO_MAX 10",
    "", "", "#ifndef POOL_H", '#include "pool.h"', "#endif",
    "", "extern int area(int w);",
    "}",
    "", "", "namespace old {",
    "", "extern int legacy(void);",
    "", "", "}",
] + EPILOGUE}, stdout=progress("ns.cpp", "ns.h"))

# -L markers point at each piece's own line; -C writes the temporary.
case("namespaces-line-markers-compare", ["geo.cpp", "-N", "-L", "-C"], env=["SHELL=/bin/true"],
     files={"geo.cpp": source([
         "int first;",
         "namespace geo {",
         "EXPORT int area(int w);",
         "",
         "EXPORT int perim(int w);",
         "}",
         "EXPORT int outside(void);",
     ])}, expected={"geo.h$$": guard("GEO_H") + [
         "namespace geo {",
         "", '#line 3 "geo.cpp"', "extern int area(int w);",
         "", '#line 5 "geo.cpp"', "extern int perim(int w);",
         "}",
         "", '#line 7 "geo.cpp"', "extern int outside(void);",
     ] + EPILOGUE}, stdout=progress("geo.cpp", "geo.h"))

# Nesting that cannot be followed: a brace that closes nothing, a module
# that ends inside a namespace, which the header closes all the same.
case("namespaces-lost", ["m.cpp", "-N", "-W"], files={"m.cpp": source([
    "int first;",
    "}",
    "namespace a {",
    "EXPORT int fa(void);",
])}, expected={"m.h": guard("M_H") + [
    "namespace a {",
    "", "extern int fa(void);",
    "}",
] + EPILOGUE}, stdout=progress("m.cpp", "m.h"),
    stderr=[warning("m.cpp", 2, 1, "namespace"), warning("m.cpp", 3, 13, "namespace")])

# In a C source an extern "C" block stands inside #ifdef __cplusplus, which
# the header's own line would not: -N writes it as without -N.
case("namespaces-c-source-linkage", ["util.c", "-N"], files={"util.c": source([
    "int first;",
    "#ifdef __cplusplus",
    'extern "C" {',
    "#endif",
    "EXPORT int util_add(int a, int b);",
    "#ifdef __cplusplus",
    "}",
    "#endif",
])}, expected={"util.h": guard("UTIL_H") + ["", "extern int util_add(int a, int b);"] + EPILOGUE},
    stdout=progress("util.c", "util.h"))

# Without -N: a declaration or a definition inside a named namespace, and
# a function declaration inside extern "C" of a C++ source, warn; a
# directive, extern "C++", an object inside extern "C" and a namespace
# that a block opened in the header do not.
case("warnings-namespace", ["geo.cpp", "-W"], files={"geo.cpp": source([
    "int first;",
    "namespace geo {",
    "EXPORT int area(int w);",
    "EXPORT struct pt { int x; };",
    "EXPORT",
    "#define GEO 1",
    "}",
    'extern "C" {',
    "EXPORT int c_api(void);",
    "EXPORT int c_obj;",
    "EXPORT int (*c_hook)(int);",
    "}",
    'extern "C++" {',
    "EXPORT int cpp_api(void);",
    "}",
    "#ifndef EXPORT",
    "namespace old {",
    "#endif",
    "namespace old {",
    "EXPORT int legacy(void);",
    "}",
    "#ifndef EXPORT",
    "}",
    "#endif",
    "namespace {",
    "EXPORT int hidden(void);",
    "}",
    "/* namespace fake { */",
    "EXPORT int global(void);",
    'const char *s = "namespace x {";',
    "EXPORT int global2(void);",
])}, expected={"geo.h": guard("GEO_H") + [
    "", "extern int area(int w);",
    "", " struct pt { int x; };",
    "", "", "#define GEO 1",
    "", "extern int c_api(void);",
    "", "extern int c_obj;",
    "", "extern int (*c_hook)(int);",
    "", "extern int cpp_api(void);",
    "", "", "namespace old {",
    "", "extern int legacy(void);",
    "", "", "}",
    "", "extern int hidden(void);",
    "", "extern int global(void);",
    "", "extern int global2(void);",
] + EPILOGUE}, stdout=progress("geo.cpp", "geo.h"), stderr=[
    warning("geo.cpp", 3, 1, "namespace"),
    warning("geo.cpp", 4, 1, "namespace"),
    warning("geo.cpp", 9, 1, "namespace"),
    warning("geo.cpp", 26, 1, "namespace"),
], namespaces=True)

# In C, extern "C" gives no warning: a C source has no such blocks to
# lose, and a compiler of C refuses it anyway.
case("warnings-namespace-c-source", ["util.c", "-W"], files={"util.c": source([
    "int first;",
    'extern "C" {',
    "EXPORT int c_api(void);",
    "}",
])}, expected={"util.h": guard("UTIL_H") + ["", "extern int c_api(void);"] + EPILOGUE},
    stdout=progress("util.c", "util.h"), namespaces=True)

case("warnings-hidden-brackets", ["hb.cpp", "-W"], files={"hb.cpp": source([
    "int first;",
    "EXPORT int f(int a /* ; */)",
    "EXPORT int n; /* f(a = b) */",
    "EXPORT int g(int a, /* ) */",
    "  int b);",
    "EXPORT enum e { A, /* { } */ B };",
    'EXPORT char *q = R"x(())x";',
    "EXPORT struct s { /* { */",
    "int a;",
    "};",
    "};",
    "EXPORT int last;",
])}, expected={"hb.h": guard("HB_H") + [
    "", "extern int f(int a /* ;",
    "", "extern int n; /* f(a = b) */;",
    "", "extern int g(int a, /* ) */;",
    "", " enum e { A, /* { } */ B };",
    "", "extern char *q ;",
    "", " struct s { /* { */", "int a;", "};", "};",
    "", "extern int last;",
] + EPILOGUE}, stdout=progress("hb.cpp", "hb.h"), stderr=[
    warning("hb.cpp", 2, 23, "hidden-bracket"),
    warning("hb.cpp", 4, 24, "hidden-bracket"),
    warning("hb.cpp", 8, 22, "hidden-bracket"),
])

case("warnings-marks-and-types", ["mt.c", "-W"], files={"mt.c": source([
    "int first;",
    "EXPORT int f(void); EXPORT int g(void);",
    "EXPORT int h(void); // EXPORT int k(void);",
    "EXPORT typedef struct {",
    "    int n;",
    "} COUNT",
    ";",
    "EXPORT struct point { int x, y; };",
    "EXPORT int last;",
])}, expected={"mt.h": guard("MT_H") + [
    "", "extern int f(void);",
    "", "extern int h(void);",
    "", " typedef struct {", "    int n;", "} COUNT",
    "", " struct point { int x, y; };",
    "", "extern int last;",
] + EPILOGUE}, stdout=progress("mt.c", "mt.h"), stderr=[
    warning("mt.c", 2, 21, "second-mark"),
    warning("mt.c", 6, 1, "unclosed-definition"),
])

case("warnings-old-style", ["kr.c", "-W"], files={"kr.c": source([
    "int first;",
    "EXPORT int f(a, b)",
    "    int a;",
    "    char *b;    /* the name; { */",
    "{",
    "    return a;",
    "}",
    "EXPORT int g(a, b);",
    "EXPORT long h(x)",
    "{",
    "    return x;",
    "}",
    "  EXPORT int m(n,",
    "        count)",
    "register n; unsigned count; {",
    "}",
    "EXPORT int last;",
])}, expected={"kr.h": guard("KR_H") + [
    "", "extern int f(a, b);",
    "", "extern int g(a, b);",
    "", "extern long h(x);",
    "", "extern int m(n,", "        count);",
    "", "extern int last;",
] + EPILOGUE}, stdout=progress("kr.c", "kr.h"), stderr=[
    warning("kr.c", 2, 1, "old-style-definition"),
    warning("kr.c", 13, 3, "old-style-definition"),
])

case("warnings-cpp-shapes", ["shapes.cpp", "-W"], files={"shapes.cpp": source([
    "int first;",
    "EXPORT auto twice = [](int x) { return 2 * x; };",
    "EXPORT auto f(int) -> long",
    "EXPORT const int Options::kMax = 5;",
    "EXPORT std::string name;",
    "EXPORT LZO_PUBLIC(int)",
    "lzo_compress(const char *src);",
    "EXPORT int cooperator = f(1);",
    "EXPORT struct hooks { int n; } (*hook)(int);",
    "EXPORT struct s { int a; } __lzo_may_alias;",
])}, expected={"shapes.h": guard("SHAPES_H") + [
    "", "extern auto twice ;",
    "", "extern auto f(int) -> long;",
    "", " const int Options::kMax = 5;",
    "", "extern std::string name;",
    "", "extern LZO_PUBLIC(int);",
    "", "extern int cooperator = f(1);;",
    "", " struct hooks { int n; } (*hook)(int);",
    "", " struct s { int a; } __lzo_may_alias;",
] + EPILOGUE}, stdout=progress("shapes.cpp", "shapes.h"), stderr=[
    warning("shapes.cpp", 2, 8, "not-a-declaration"),
    warning("shapes.cpp", 4, 18, "qualified-name"),
    warning("shapes.cpp", 6, 1, "split-head"),
    warning("shapes.cpp", 8, 23, "initializer-kept"),
    warning("shapes.cpp", 9, 1, "object-defined"),
])

case("warnings-block-comment-code", ["bc.c", "-W"], files={"bc.c": source([
    "/* bc.c */ int x = 0; // c",
    "int y = 1;",
    "EXPORT int z;",
])}, expected={"bc.h": guard("BC_H") + [
    "/* bc.h */ int x = 0; // c",
    "", "extern int z;",
] + EPILOGUE}, stdout=progress("bc.c", "bc.h"), stderr=[
    warning("bc.c", 1, 12, "comment-copied"),
])

# --- the daily loop: --check, the compare update, dotless names, --help,
# -Werror, --source-name ---------------------------------------------------

DAILY_SOURCE = source(["// util.c", "EXPORT int count;", "EXPORT int total;"])
DAILY_HEADER = guard("UTIL_H") + ["// util.h", "", "extern int count;", "", "extern int total;"] + EPILOGUE


def patch(old_label, new_label, hunks):
    """A unified diff as patch takes it: its own lines end in LF; each line
    of the header keeps its CR LF. hunks: (range line, [(mark, text)])."""
    out = "--- %s\n+++ %s\n" % (old_label, new_label)
    for head, lines in hunks:
        out += head + "\n" + "".join(mark + text + "\r\n" for mark, text in lines)
    return b(out)


case("check-current", ["util.c", "--check"],
     files={"util.c": DAILY_SOURCE, "util.h": stored(DAILY_HEADER)}, stdout=[])

STALE_HEADER = guard("UTIL_H") + ["// util.h", "", "extern int count;", "", "extern int sum;"] + EPILOGUE
case("check-stale", ["util.c", "--check"],
     files={"util.c": DAILY_SOURCE, "util.h": stored(STALE_HEADER)},
     stdout=patch("a/util.h", "b/util.h", [("@@ -5,6 +5,6 @@", [
         (" ", ""), (" ", "extern int count;"), (" ", ""),
         ("-", "extern int sum;"), ("+", "extern int total;"),
         (" ", ""), (" ", "#endif")])]),
     stderr=["util.h: not current (run: hexport util.c)"], status=1)

case("check-missing", ["util.c", "--check"], files={"util.c": DAILY_SOURCE},
     stdout=patch("/dev/null", "b/util.h", [("@@ -0,0 +1,10 @@", [("+", line) for line in DAILY_HEADER])]),
     stderr=["util.h: not current (run: hexport util.c)"], status=1)

# The command to rerun keeps the "--" that a source name like an option needs.
case("check-source-like-an-option", ["--", "-x.c", "--check"], files={"-x.c": ""},
     stdout=patch("/dev/null", "b/-x.h", [("@@ -0,0 +1,5 @@", [("+", line) for line in guard("_X_H") + EPILOGUE])]),
     stderr=["-x.h: not current (run: hexport -- -x.c)"], status=1)

MARKED = ["EXPORT int x;", "EXPORT int f(void) {"]
MARKED_HEADER = guard("UTIL_H") + ["", '#line 1 "util.c"', "extern int x;",
                                   "", '#line 2 "util.c"', "extern int f(void) {;"] + EPILOGUE
case("check-current-lines-and-warnings", ["util.c", "-L", "-W", "--check"],
     files={"util.c": source(MARKED), "util.h": stored(MARKED_HEADER)}, stdout=[],
     stderr=[warning("util.c", 2, 20, "head-brace")])

case("check-stale-lines-and-warnings", ["util.c", "-L", "-W", "--check", "odd arg"],
     files={"util.c": source(MARKED),
            "util.h": stored(guard("UTIL_H") + ["", "extern int x;", "", "extern int f(void) {;"] + EPILOGUE)},
     stdout=patch("a/util.h", "b/util.h", [("@@ -2,8 +2,10 @@", [
         (" ", "#define UTIL_H"), (" ", ""), (" ", ""),
         ("+", '#line 1 "util.c"'), (" ", "extern int x;"), (" ", ""),
         ("+", '#line 2 "util.c"'), (" ", "extern int f(void) {;"), (" ", ""), (" ", "#endif")])]),
     stderr=[warning("util.c", 2, 20, "head-brace"),
             "util.h: not current (run: hexport util.c -L -W 'odd arg')"], status=1)

# With --check nothing is written, so there is nothing for the compare tool:
# an interpreter that cannot be started is never tried.
case("check-with-compare", ["util.c", "-C", "--check"], env=["SHELL=/nonexistent/sh"],
     files={"util.c": DAILY_SOURCE, "util.h": stored(DAILY_HEADER)}, stdout=[])

case("check-standard-output", ["-", "--check"], stdin=ONE_EXPORT, stdout=[],
     stderr=['hexport: line 0 (NR=1): cannot check "-": no header file has that name'], status=1)

# The compare update. hexportcmp is found beside hexport, at the end of PATH.
case("compare-tool-updates", ["util.c", "-C"], env=["PATH=/usr/bin:/bin", "SHELL"],
     files={"util.c": DAILY_SOURCE}, expected={"util.h": DAILY_HEADER},
     stdout=progress("util.c", "util.h") + ["util.h was updated"])

case("compare-tool-keeps", ["util.c", "-C"], env=["PATH=/usr/bin:/bin", "SHELL"],
     files={"util.c": DAILY_SOURCE, "util.h": stored(DAILY_HEADER)},
     stdout=progress("util.c", "util.h") + ["util.h is unchanged"])

for name, status in [("fails", 3), ("leaves-the-temporary-file", 0)]:
    case("compare-tool-" + name, ["util.c", "-C"], env=["PATH=bin:/usr/bin:/bin", "SHELL=/bin/sh"],
         files={"util.c": DAILY_SOURCE,
                "bin/hexportcmp": '#!/bin/sh\necho "compare tool: $1 $2"\nexit %d\n' % status},
         programs=["bin/hexportcmp"], expected={"util.h$$": DAILY_HEADER},
         stdout=stored(progress("util.c", "util.h")) + b"compare tool: util.h util.h$$\n",
         posix_only="a shell script as the compare tool")

case("compare-no-such-command", ["util.c", "-C"], env=["SHELL=bin/sh"],
     files={"util.c": DAILY_SOURCE, "bin/sh": "#!/bin/sh\nexit 127\n"}, programs=["bin/sh"],
     expected={"util.h$$": DAILY_HEADER}, stdout=progress("util.c", "util.h"),
     stderr=['hexport: line 0 (END): header "util.h" not updated, the new text is in "util.h$$": '
             '"bin/sh" found no command hexportcmp (exit status 127)'], status=1,
     posix_only="a shell script as the interpreter")

case("compare-no-interpreter", ["util.c", "-C"], env=["SHELL=/nonexistent/sh"],
     files={"util.c": DAILY_SOURCE}, expected={"util.h$$": DAILY_HEADER},
     stdout=progress("util.c", "util.h"),
     stderr=['hexport: line 0 (END): header "util.h" not updated, the new text is in "util.h$$": '
             'cannot start "/nonexistent/sh": No such file or directory'], status=1)

# A name without a dot is never written over, not even by way of NAME$$.
for name, args in [("", []), ("-compare", ["-C"])]:
    case("dotless-name-exists" + name, ["other/Makefile"] + args, env=["SHELL=/nonexistent/sh"],
         files={"other/Makefile": ONE_EXPORT, "Makefile": "all:\n"},
         stdout=progress("other/Makefile", "Makefile"),
         stderr=['hexport: line 0 (NR=1): output file "Makefile" exists, and a name without "." '
                 'is never written over'], status=1)

case("help", ["--help"], files={"util.c": ONE_EXPORT}, stdout=[
    "Usage: hexport SOURCE [-L] [-C] [-W] [-Werror] [--check] [--source-name=PATH]",
    "Writes NAME.h, the header of the C or C++ module SOURCE, into the current directory.",
    '  SOURCE              the module, always first; "-" reads standard input',
    "  -L                  a #line marker before each exported piece",
    "  -C                  write NAME.h$$ and let hexportcmp replace NAME.h if it changed",
    "  -W                  warn where the header will not compile or defines something",
    "  -Werror             as -W, and exit with 1 when a warning was written",
    "  --check             write nothing; exit with 0 when NAME.h is current, else 1 and",
    "                      a unified diff of NAME.h against the new text on standard output",
    "  --source-name=PATH  the name #line markers and warnings give the source",
    "  --help, --version   this text, or the version line (first argument only)",
])
case("version", ["--version", "util.c"], files={"util.c": ONE_EXPORT}, stdout=["hexport 1.0.0"])
# After the source name they are arguments like any other, ignored.
case("help-after-source", ["util.c", "--help", "--version"], files={"util.c": ONE_EXPORT},
     expected={"util.h": guard("UTIL_H") + BODY + EPILOGUE}, stdout=progress("util.c", "util.h"))

case("werror-warned", ["d.c", "-Werror"], files={"d.c": source(["EXPORT int f(void) {", "EXPORT int x;"])},
     expected={"d.h": guard("D_H") + ["", "extern int f(void) {;", "", "extern int x;"] + EPILOGUE},
     stdout=progress("d.c", "d.h"), stderr=[warning("d.c", 1, 20, "head-brace")], status=1,
     plain_status=0)

case("werror-clean", ["d.c", "-werror"], files={"d.c": ONE_EXPORT},
     expected={"d.h": guard("D_H") + BODY + EPILOGUE}, stdout=progress("d.c", "d.h"))

# The name in markers and warnings; the header's name, guard and the
# progress line still come from the first argument.
ODD_NAME = '../src/we"ird\\shape.c'
case("source-name-lines-and-warnings", ["gen/shape.c", "-L", "-W", "--source-name=" + ODD_NAME],
     files={"gen/shape.c": source(["EXPORT int f(void) {"])},
     expected={"shape.h": guard("SHAPE_H") + ["", '#line 1 "%s"' % ODD_NAME, "extern int f(void) {;"]
               + EPILOGUE},
     stdout=progress("gen/shape.c", "shape.h"),
     stderr=[warning(ODD_NAME, None, 0, "line-marker-name"), warning(ODD_NAME, 1, 20, "head-brace")])

case("source-name-last-wins", ["shape.c", "-L", "--source-name=first.c", "--source-name=src/a=b.c"],
     files={"shape.c": ONE_EXPORT},
     expected={"shape.h": guard("SHAPE_H") + ["", '#line 1 "src/a=b.c"', "extern int x;"] + EPILOGUE},
     stdout=progress("shape.c", "shape.h"))

case("source-name-stdin", ["-", "-L", "-W", "--source-name=src/io.c"],
     stdin=source(["EXPORT #define X 1"]),
     stdout=progress("-", "-") + ["", '#line 1 "src/io.c"', "extern #define X 1;", ""],
     stderr=[warning("src/io.c", 1, 8, "directive")])

# Every kind of the table has a case of its own.
unwarned = [kind for kind in WARNING_TEXT if kind not in warned]
if unwarned:
    sys.exit("make_cases.py: no case shows the kinds " + ", ".join(unwarned))

# Drop folders of earlier descriptions that no longer exist.
for d in os.listdir(CASES):
    if d.startswith("g-") and d not in written:
        shutil.rmtree(os.path.join(CASES, d))
print("%d cases" % len(written))
