"""Module headers written by hexport, for Bazel.

    load("@hexport//bazel:defs.bzl", "hexport_header", "hexport_library")

    hexport_library(
        name = "modules",
        srcs = ["shape.c", "table.c"],   # every other argument goes to cc_library
    )

    hexport_header(name = "shape_h", src = "shape.c", line_markers = True)
    cc_library(name = "user", srcs = ["user.c"], deps = [":shape_h"])   # includes "shape.h"

The step is hermetic: its only inputs are the source and hexport, and the
bytes it writes depend on nothing else, so remote execution and a shared
cache can run it anywhere. #line markers and warnings name the source by
its path from the execution root (for the main repository, the path from
the workspace), which the compiler and an editor at the workspace both
reach. Bazel compares outputs by content, so a header whose text did not
change leaves the units that include it alone; hexport's compare mode is
not needed.
"""

def _hexport_header_impl(ctx):
    src = ctx.file.src
    name = src.basename
    stem = name.split(".")[0]
    if not stem or stem == name or name == stem + ".h":
        fail("%s: a module needs a name with an extension other than .h" % src.short_path)

    # Each target's header has a folder of its own, so that two targets of a
    # package may derive headers of the same name.
    header = ctx.actions.declare_file("_hexport/%s/%s.h" % (ctx.label.name, stem))
    flags = []
    if ctx.attr.line_markers:
        flags.append("-L")
    if ctx.attr.warnings:
        flags.append("-W")
    if ctx.attr.namespaces:
        flags.append("-N")

    # hexport writes into the current directory and takes the header's name
    # and guard from the name it is given, so it runs in a folder of its own
    # on a link that bears the source's plain name. Its standard output is
    # only its banner; its warnings go to Bazel's output.
    ctx.actions.run_shell(
        inputs = [src],
        outputs = [header],
        tools = [ctx.executable.hexport],
        command = """set -e
tool=$PWD/$1 source=$2 name=$3 header=$4 stem=$5
shift 5
work=$header.work
rm -rf "$work"
mkdir "$work"
ln -s "$PWD/$source" "$work/$name"
(cd "$work" && "$tool" "$name" "--source-name=$source" "$@" >/dev/null)
mv "$work/$stem.h" "$header"
rm -rf "$work"
""",
        arguments = [ctx.executable.hexport.path, src.path, name, header.path, stem] + flags,
        mnemonic = "HexportHeader",
        progress_message = "Generating header %s.h of %s" % (stem, src.short_path),
    )
    return [
        DefaultInfo(files = depset([header])),
        CcInfo(compilation_context = cc_common.create_compilation_context(
            headers = depset([header]),
            includes = depset([header.dirname]),
        )),
    ]

hexport_header = rule(
    implementation = _hexport_header_impl,
    doc = "The header hexport derives from src, for the deps of a cc_library, which includes it as \"NAME.h\".",
    attrs = {
        "src": attr.label(
            allow_single_file = True,
            mandatory = True,
            doc = "The module; its name up to the first dot names the header.",
        ),
        "line_markers": attr.bool(doc = "-L: a #line marker before each exported piece."),
        "warnings": attr.bool(doc = "-W: warnings on pieces that give a broken header."),
        "namespaces": attr.bool(doc = "-N: pieces inside their namespaces and linkage blocks."),
        "hexport": attr.label(
            default = Label("//:hexport"),
            executable = True,
            allow_files = True,
            cfg = "exec",
            doc = "The hexport to run: built from source by default, or a prebuilt one.",
        ),
    },
    provides = [CcInfo],
)

def hexport_library(
        name,
        srcs,
        line_markers = False,
        warnings = False,
        namespaces = False,
        hexport = None,
        deps = [],
        **kwargs):
    """A cc_library of srcs that hands on the header of each source.

    Makes hexport_header targets NAME_STEM_h and a cc_library NAME with the
    sources, the headers among its deps, and every other argument.
    """
    headers = []
    for src in srcs:
        stem = src.split(":")[-1].split("/")[-1].split(".")[0]
        header = "%s_%s_h" % (name, stem)
        extra = {"hexport": hexport} if hexport else {}
        hexport_header(
            name = header,
            src = src,
            line_markers = line_markers,
            warnings = warnings,
            namespaces = namespaces,
            visibility = kwargs.get("visibility"),
            tags = kwargs.get("tags"),
            **extra
        )
        headers.append(":" + header)
    native.cc_library(
        name = name,
        srcs = srcs,
        deps = deps + headers,
        **kwargs
    )
