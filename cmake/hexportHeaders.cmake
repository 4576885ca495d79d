# hexport_headers(TARGET <target> SOURCES <files...> [LINE_MARKERS])
#
# Generates the header of each source with hexport at build time, into a
# directory of the build tree that goes on the target's include path. Uses
# the executable targets hexport::hexport and, when it exists,
# hexport::hexportcmp (imported by hexportConfig.cmake, or aliases of this
# build's own targets after add_subdirectory).
#
# Each header is a by-product of a stamp: compare mode keeps an unchanged
# header's timestamp, so its dependants are not recompiled, while the stamp
# shows that the step is done and nothing runs on the next build.

# The step script lies beside this file; a global property reaches every
# directory that calls the function.
set_property(GLOBAL PROPERTY hexport_run_script "${CMAKE_CURRENT_LIST_DIR}/hexportRun.cmake")

function(hexport_headers)
  cmake_parse_arguments(PARSE_ARGV 0 arg "LINE_MARKERS" "TARGET" "SOURCES")
  if(NOT arg_TARGET OR NOT TARGET "${arg_TARGET}")
    message(FATAL_ERROR "hexport_headers: TARGET must name an existing target")
  endif()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "hexport_headers: unexpected arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()

  get_property(script GLOBAL PROPERTY hexport_run_script)
  set(flags "")
  if(arg_LINE_MARKERS)
    set(flags "-L")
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

    add_custom_command(
      OUTPUT "${header}.stamp"
      BYPRODUCTS "${header}"
      COMMAND "${CMAKE_COMMAND}"
        "-DHEXPORT=$<TARGET_FILE:hexport::hexport>"
        "-DCMPDIR=${cmpdir}"
        "-DDIR=${dir}"
        "-DSOURCE=${path}"
        "-DFLAGS=${flags}"
        -P "${script}"
      DEPENDS "${path}" "${script}" ${toolDeps}
      WORKING_DIRECTORY "${dir}"
      COMMENT "Generating header ${stem}.h"
      VERBATIM)
    list(APPEND stamps "${header}.stamp")
    list(APPEND headers "${header}")
  endforeach()

  target_sources(${arg_TARGET} PRIVATE ${stamps} ${headers})
  target_include_directories(${arg_TARGET} PUBLIC "$<BUILD_INTERFACE:${dir}>")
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
