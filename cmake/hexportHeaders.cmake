# hexport_headers(TARGET <target> SOURCES <files...>
#                 [LINE_MARKERS] [WARNINGS] [WERROR] [NAMESPACES])
#
# Generates the header of each source with hexport at build time, into a
# directory of the build tree that goes on the target's include path. Uses
# the executable targets hexport::hexport and, when it exists,
# hexport::hexportcmp (imported by hexportConfig.cmake, or aliases of this
# build's own targets after add_subdirectory). LINE_MARKERS passes -L,
# WARNINGS passes -W, WERROR -Werror, NAMESPACES -N; hexport's warnings show
# in the build's output. Markers and warnings name the source by its
# absolute path, which the compiler's and the editor's directory both reach.
#
# On CMake 3.23 and later the headers are a PUBLIC file set of type HEADERS
# (named HEADERS, or hexport when the target has a HEADERS set of its own),
# so that install(TARGETS ... FILE_SET ...) installs them and
# VERIFY_INTERFACE_HEADER_SETS compiles each alone.
#
# Each header is a by-product of a stamp: compare mode keeps an unchanged
# header's timestamp, so its dependants are not recompiled, while the stamp
# shows that the step is done and nothing runs on the next build. make does
# not remake a missing by-product, so for the Makefiles generators (CMake
# 3.20 and later) the step writes a dependency file that makes its stamp
# depend on the header instead: a deleted header is written again.
#
# hexport writes into the current directory and takes its include guard from
# the leftmost dotted component of the name it is given, so it must see a
# plain name: in the header directory a link named like the source points at
# the real one. On a POSIX host the link is made here, when the project is
# configured, and the build step is a line for the shell that the build tool
# starts anyway: it costs little more than hexport itself. Elsewhere, or where
# no link can be made, the step is the script hexportRun.cmake.

# The step script lies beside this file; a global property reaches every
# directory that calls the function.
set_property(GLOBAL PROPERTY hexport_run_script "${CMAKE_CURRENT_LIST_DIR}/hexportRun.cmake")

function(hexport_headers)
  cmake_parse_arguments(PARSE_ARGV 0 arg "LINE_MARKERS;WARNINGS;WERROR;NAMESPACES" "TARGET" "SOURCES")
  if(NOT arg_TARGET OR NOT TARGET "${arg_TARGET}")
    message(FATAL_ERROR "hexport_headers: TARGET must name an existing target")
  endif()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "hexport_headers: unexpected arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()

  set(flags "")
  if(arg_LINE_MARKERS)
    list(APPEND flags -L)
  endif()
  if(arg_WARNINGS)
    list(APPEND flags -W)
  endif()
  if(arg_WERROR)
    list(APPEND flags -Werror)
  endif()
  if(arg_NAMESPACES)
    list(APPEND flags -N)
  endif()

  set(tools hexport::hexport)
  set(cmpdir "")
  if(TARGET hexport::hexportcmp)
    list(APPEND tools hexport::hexportcmp)
    set(cmpdir "$<TARGET_FILE_DIR:hexport::hexportcmp>")
  endif()
  # DEPENDS wants the real target names, so that a rebuilt tool regenerates
  # the headers (an unchanged one still keeps its timestamp).
  set(toolDeps "")
  foreach(tool IN LISTS tools)
    get_target_property(real ${tool} ALIASED_TARGET)
    if(real)
      list(APPEND toolDeps ${real})
    else()
      list(APPEND toolDeps ${tool})
    endif()
  endforeach()

  set(dir "${CMAKE_CURRENT_BINARY_DIR}/hexport-headers/${arg_TARGET}")
  file(MAKE_DIRECTORY "${dir}")
  # make, unlike Ninja, does not rerun a step whose command changed: a file
  # that changes with the options makes every header of the target anew.
  set(optionsFile "${dir}.options")
  set(written "none")
  if(EXISTS "${optionsFile}")
    file(READ "${optionsFile}" written)
  endif()
  if(NOT written STREQUAL "${flags}")
    file(WRITE "${optionsFile}" "${flags}")
  endif()

  # make gets the header through a dependency file (see above); a by-product
  # too would give make a rule that only touches it.
  set(makeDepfile OFF)
  if(CMAKE_GENERATOR MATCHES "Makefiles" AND NOT CMAKE_VERSION VERSION_LESS 3.20)
    set(makeDepfile ON)
  endif()

  set(stamps "")
  set(headers "")
  set(guards "")
  foreach(src IN LISTS arg_SOURCES)
    get_filename_component(path "${src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_filename_component(name "${src}" NAME)
    get_filename_component(stem "${src}" NAME_WE)
    if(stem STREQUAL "" OR name STREQUAL stem OR name STREQUAL "${stem}.h")
      message(FATAL_ERROR "hexport_headers: ${src}: a module needs a name with an extension other than .h")
    endif()
    set(header "${dir}/${stem}.h")
    if(header IN_LIST headers)
      message(FATAL_ERROR "hexport_headers: two sources of ${arg_TARGET} give ${stem}.h")
    endif()
    _hexport_guard(guard "${name}")
    list(FIND guards "${guard}" seen)
    if(NOT seen EQUAL -1)
      message(WARNING "hexport_headers: ${src} gets the include guard ${guard} that another header of ${arg_TARGET} has: a unit that includes both sees only one")
    endif()
    list(APPEND guards "${guard}")

    set(stamp "${header}.stamp")
    set(depfile "")
    set(depArgs "")
    set(byproducts BYPRODUCTS "${header}")
    if(makeDepfile)
      set(depfile "${stamp}.d")
      _hexport_make_path(stampRule "${stamp}")
      _hexport_make_path(headerRule "${header}")
      set(depArgs DEPFILE "${depfile}")
      set(byproducts "")
    endif()

    _hexport_link(linked "${path}" "${dir}/${name}")
    if(linked)
      _hexport_shell_step(step "${dir}" "${name}" "${stem}" "${path}" "${cmpdir}" "${flags}")
      if(depfile)
        list(APPEND step && printf "%s: %s\\n" "${stampRule}" "${headerRule}" > "${depfile}")
      endif()
      list(APPEND step && : > "${stamp}")
      set(stepDeps "")
    else()
      _hexport_script_step(step "${dir}" "${path}" "${cmpdir}" "${flags}" "${depfile}")
      get_property(stepDeps GLOBAL PROPERTY hexport_run_script)
    endif()
    add_custom_command(
      OUTPUT "${stamp}"
      ${byproducts}
      COMMAND ${step}
      DEPENDS "${path}" "${optionsFile}" ${stepDeps} ${toolDeps}
      ${depArgs}
      WORKING_DIRECTORY "${dir}"
      COMMENT "Generating header ${stem}.h"
      VERBATIM)
    list(APPEND stamps "${stamp}")
    list(APPEND headers "${header}")
  endforeach()
  set_source_files_properties(${headers} PROPERTIES GENERATED TRUE)

  target_sources(${arg_TARGET} PRIVATE ${stamps})
  if(CMAKE_VERSION VERSION_LESS 3.23)
    target_sources(${arg_TARGET} PRIVATE ${headers})
    target_include_directories(${arg_TARGET} PUBLIC "$<BUILD_INTERFACE:${dir}>")
  else()
    # A later call for the same target adds to the set the first one chose.
    get_target_property(set ${arg_TARGET} hexport_file_set)
    if(NOT set)
      get_target_property(ours ${arg_TARGET} HEADER_SETS)
      get_target_property(theirs ${arg_TARGET} INTERFACE_HEADER_SETS)
      if("HEADERS" IN_LIST ours OR "HEADERS" IN_LIST theirs)
        set(set hexport)
      else()
        set(set HEADERS)
      endif()
      set_property(TARGET ${arg_TARGET} PROPERTY hexport_file_set ${set})
    endif()
    target_sources(${arg_TARGET} PUBLIC FILE_SET ${set} TYPE HEADERS BASE_DIRS "${dir}" FILES ${headers})
  endif()
endfunction()

# A path as a make rule names it in a dependency file.
function(_hexport_make_path out path)
  string(REPLACE "$" "$$" path "${path}")
  string(REPLACE "#" "\\#" path "${path}")
  string(REPLACE " " "\\ " path "${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# The guard hexport gives a plain name: the text before its last dot,
# upper-cased, every byte other than a letter made "_", then "_H".
function(_hexport_guard out name)
  string(FIND "${name}" "." dot REVERSE)
  string(SUBSTRING "${name}" 0 ${dot} stem)
  string(TOUPPER "${stem}" stem)
  string(REGEX REPLACE "[^A-Z]" "_" stem "${stem}")
  set(${out} "${stem}_H" PARENT_SCOPE)
endfunction()

# Makes link point at source, now; sets out to whether it does. A source
# that lives in the header directory itself is left as it is. A copy in place
# of a link would keep the source's text of today, so none is made.
function(_hexport_link out source link)
  set(${out} FALSE PARENT_SCOPE)
  if(CMAKE_HOST_WIN32)
    return()
  endif()
  get_filename_component(there "${link}" REALPATH)
  get_filename_component(wanted "${source}" REALPATH)
  if(NOT EXISTS "${link}" OR NOT there STREQUAL wanted)
    file(CREATE_LINK "${source}" "${link}" SYMBOLIC RESULT failed)
    if(failed)
      message(STATUS "hexport_headers: cannot link ${link} to ${source} (${failed}); its header is made by the slower step script")
      return()
    endif()
  endif()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

# The step as one line for /bin/sh, which Ninja and make start for every
# step: built-ins only, besides hexport itself. VERBATIM quotes every word
# but the shell's operators, and makes every "$" literal, so the one
# expansion, of PATH, is left to eval. `[` is spelled `test`, because a
# bracket in a CMake list keeps its semicolons from splitting it.
#
# hexport starts "hexportcmp" through $SHELL: the one that belongs to this
# hexport goes first on PATH, and /bin/sh keeps the user's login shell out.
# hexport's standard output is only its banner; its standard error, with any
# warning, goes to the build's output. Each check names what went wrong and
# ends the step.
function(_hexport_shell_step out dir name stem source cmpdir flags)
  set(fail || ! printf "%s\\n")
  set(step "")
  if(cmpdir)
    list(APPEND step set -- "${cmpdir}" && eval "PATH=$1:$PATH" &&)
  endif()
  list(APPEND step export SHELL=/bin/sh
    && "$<TARGET_FILE:hexport::hexport>" "${name}" -C "--source-name=${source}" ${flags} > /dev/null
    ${fail} "hexport_headers: hexport ${name} failed in ${dir}" 1>&2 || exit 1
    && test ! -e "${stem}.h$$"
    ${fail} "hexport_headers: hexportcmp did not replace ${stem}.h in ${dir} (is it installed beside hexport?)" 1>&2 || exit 1
    && test -e "${stem}.h"
    ${fail} "hexport_headers: no ${stem}.h was written in ${dir}" 1>&2 || exit 1)
  set(${out} "${step}" PARENT_SCOPE)
endfunction()

function(_hexport_script_step out dir source cmpdir flags depfile)
  get_property(script GLOBAL PROPERTY hexport_run_script)
  list(JOIN flags " " flagText)
  set(${out} "${CMAKE_COMMAND}"
    "-DHEXPORT=$<TARGET_FILE:hexport::hexport>"
    "-DCMPDIR=${cmpdir}"
    "-DDIR=${dir}"
    "-DSOURCE=${source}"
    "-DFLAGS=${flagText}"
    "-DDEPFILE=${depfile}"
    -P "${script}"
    PARENT_SCOPE)
endfunction()
