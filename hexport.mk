# hexport.mk: module headers written by hexport, for GNU make.
#
#   HEXPORT_SOURCES := shape.c table.c       # modules whose headers are generated
#   include hexport.mk
#   CPPFLAGS += -I$(HEXPORT_OUT)
#   $(objects): | $(HEXPORT_HEADERS)         # headers exist before the first compile
#
# and let the compiler record which headers each object includes (-MMD). The
# header of util.c is $(HEXPORT_OUT)/util.h, behind the stamp util.h.stamp:
# hexport runs in compare mode, so a header whose text did not change keeps
# its timestamp and nothing that includes it is rebuilt, while the newer stamp
# keeps the next make from running hexport again. A header of HEXPORT_SOURCES
# that is missing when make starts is written again. #line markers and
# warnings name the source by the path make found it at, which is where the
# compiler runs.
#
# Set before the include, or on the command line:
#   HEXPORT        the hexport to run (default: hexport, found on PATH)
#   HEXPORTCMP     the hexportcmp that hexport hands each header to (default:
#                  the one beside HEXPORT when that is a path, else the one on
#                  PATH); its directory goes first on PATH
#   HEXPORT_OUT    where the headers go (default: hexport-include)
#   HEXPORT_FLAGS  further options for hexport: -L for #line markers, -W for
#                  warnings, which show in make's output beside the compiler's,
#                  -Werror to fail on them, -N for C++ namespaces
#   V=1            show the commands, not just the headers being made
#
# A source outside the current directory is found through vpath; for those
# named in HEXPORT_SOURCES the vpath lines are added here.

# The rules below must not become the including makefile's default goal.
hexport_goal := $(.DEFAULT_GOAL)

HEXPORT ?= hexport
HEXPORTCMP ?= $(if $(findstring /,$(HEXPORT)),$(dir $(HEXPORT)))hexportcmp
HEXPORT_OUT ?= hexport-include
HEXPORT_FLAGS ?=

ifneq ($(notdir $(HEXPORTCMP)),hexportcmp)
$(error hexport.mk: HEXPORTCMP must name a file called hexportcmp: hexport runs it by that name)
endif

# A header is named after its source up to the first dot.
HEXPORT_HEADERS := $(foreach s,$(HEXPORT_SOURCES),$(HEXPORT_OUT)/$(firstword $(subst ., ,$(notdir $(s)))).h)

hexport_dirs := $(filter-out ./,$(sort $(dir $(HEXPORT_SOURCES))))
ifneq ($(hexport_dirs),)
vpath %.c $(hexport_dirs)
vpath %.cpp $(hexport_dirs)
endif

# The recipe runs in the output directory, so relative tool paths are made
# absolute.
hexport_tool = $(if $(findstring /,$(HEXPORT)),$(abspath $(HEXPORT)),$(HEXPORT))
hexport_path = $(if $(findstring /,$(HEXPORTCMP)),'$(abspath $(dir $(HEXPORTCMP)))':)

# hexport writes into the current directory and takes its include guard from
# the leftmost dotted component of the name it is given, so it is given a
# plain name: a link in the output directory points at the real source (a
# source that lies there already is used as it is). SHELL is the interpreter
# hexport starts hexportcmp with; /bin/sh keeps the user's login shell out.
hexport_at := $(if $(filter 1,$(V)),,@)

define hexport_run
@mkdir -p '$(@D)'
@echo 'hexport $< -> $(@D)/$(*F).h'
$(hexport_at)cd '$(@D)' && \
{ [ "$$(cd '$(abspath $(<D))' && pwd -P)" = "$$(pwd -P)" ] || ln -sf '$(abspath $<)' '$(<F)'; } && \
PATH=$(hexport_path)"$$PATH" SHELL=/bin/sh $(hexport_tool) '$(<F)' -C '--source-name=$<' $(HEXPORT_FLAGS) >/dev/null && \
{ [ ! -e '$(*F).h$$$$' ] || { echo "hexport.mk: hexportcmp did not replace $(*F).h (is it installed?)" >&2; exit 1; }; }
@touch '$@'
endef

$(HEXPORT_OUT)/%.h.stamp: %.c
	$(hexport_run)

$(HEXPORT_OUT)/%.h.stamp: %.cpp
	$(hexport_run)

# The header is remade with its stamp; an empty recipe lets make see its
# timestamp afterwards, which is unchanged when its text is. The headers
# named by HEXPORT_SOURCES get the rule explicitly, so that make chains to
# them even from a rule that has another way to make its target.
$(HEXPORT_OUT)/%.h: $(HEXPORT_OUT)/%.h.stamp ;
$(HEXPORT_HEADERS): $(HEXPORT_OUT)/%.h: $(HEXPORT_OUT)/%.h.stamp ;

# The empty recipe above would let a deleted header stay missing behind its
# stamp; whether one is missing can only be told when make starts, here.
hexport_missing := $(filter-out $(wildcard $(HEXPORT_HEADERS)),$(HEXPORT_HEADERS))
ifneq ($(hexport_missing),)
$(hexport_missing:=.stamp): hexport-missing-header
.PHONY: hexport-missing-header
hexport-missing-header: ;
endif

# Both would otherwise be removed as intermediate files.
.PRECIOUS: $(HEXPORT_OUT)/%.h.stamp $(HEXPORT_OUT)/%.h

.DEFAULT_GOAL := $(hexport_goal)
