# One build step of hexport_headers where the host has no POSIX shell or no
# link could be made at configure time, run as
#   cmake -DHEXPORT=<hexport> -DCMPDIR=<directory of hexportcmp, or empty>
#         -DDIR=<generated include directory> -DSOURCE=<absolute source path>
#         -DFLAGS=<extra options> [-DDEPFILE=<dependency file for make>]
#         -P hexportRun.cmake
#
# hexport writes into the current directory and takes its include guard from
# the leftmost dotted component of the name it is given, so it must see a
# plain name: in DIR a link (or, where links fail, a copy made afresh each
# time) named like the source points at the real one. Compare mode keeps an
# unchanged header's timestamp; the stamp tells the build that this step has
# run.

cmake_minimum_required(VERSION 3.16)

get_filename_component(name "${SOURCE}" NAME)
get_filename_component(stem "${SOURCE}" NAME_WE)
set(link "${DIR}/${name}")
set(header "${DIR}/${stem}.h")

get_filename_component(there "${link}" REALPATH)
get_filename_component(wanted "${SOURCE}" REALPATH)
# A source that lives in DIR itself must not be replaced by a link to itself.
if(NOT EXISTS "${link}" OR NOT there STREQUAL wanted)
  file(CREATE_LINK "${SOURCE}" "${link}" SYMBOLIC COPY_ON_ERROR RESULT linked)
  if(NOT linked EQUAL 0)
    message(FATAL_ERROR "hexport: cannot link ${link} to ${SOURCE}: ${linked}")
  endif()
endif()

# hexport starts "hexportcmp" through the command interpreter: put the one
# that belongs to this hexport first on PATH, and keep the user's login shell
# out of it.
if(CMPDIR)
  if(CMAKE_HOST_WIN32)
    set(ENV{PATH} "${CMPDIR};$ENV{PATH}")
  else()
    set(ENV{PATH} "${CMPDIR}:$ENV{PATH}")
  endif()
endif()
if(NOT CMAKE_HOST_WIN32)
  set(ENV{SHELL} /bin/sh)
endif()

separate_arguments(flags UNIX_COMMAND "${FLAGS}")
# Standard error is left to the build's output, where hexport's warnings
# belong beside the compiler's.
execute_process(
  COMMAND "${HEXPORT}" "${name}" -C "--source-name=${SOURCE}" ${flags}
  WORKING_DIRECTORY "${DIR}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE said)
# hexport does not look at what hexportcmp did; a missing one only shows as
# a temporary file left behind.
if(NOT status EQUAL 0)
  set(problem "${status}")
elseif(EXISTS "${header}$$")
  set(problem "hexportcmp did not replace ${stem}.h (is it installed beside hexport?)")
elseif(NOT EXISTS "${header}")
  set(problem "no ${stem}.h was written")
endif()
if(DEFINED problem)
  message(FATAL_ERROR "hexport ${name} failed in ${DIR}: ${problem}\n${said}")
endif()

# make remakes a missing header through its stamp (see hexportHeaders.cmake).
if(DEPFILE)
  set(rules "")
  foreach(path IN ITEMS "${header}.stamp" "${header}")
    string(REPLACE "$" "$$" path "${path}")
    string(REPLACE "#" "\\#" path "${path}")
    string(REPLACE " " "\\ " path "${path}")
    list(APPEND rules "${path}")
  endforeach()
  list(JOIN rules ": " rules)
  file(WRITE "${DEPFILE}" "${rules}\n")
endif()

file(TOUCH "${header}.stamp")
