# The package: on POSIX a Debian package with the tools and their manual
# pages; on Windows a ZIP with both executables, the pages as text and the
# README. cpack installs the whole project, so install rules declared after
# this file are packed too.

set(CPACK_PACKAGE_NAME hexport)
set(CPACK_PACKAGE_CONTACT "hexport maintainers <maintainers@hexport.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "writes a C or C++ module's header from its EXPORT marks")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION . COMPONENT tools)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
  # The CMake package and the make fragment run the tools the POSIX way;
  # only the tools component goes into the ZIP.
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL tools)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_ARCHIVE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
  include(CPack)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)

# Static executables need no shared libraries at all.
if(NOT HEXPORT_STATIC)
  find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
  endif()
endif()

include(CPack)
