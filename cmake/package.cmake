# The Debian package: both tools and their manual pages. cpack installs the
# whole project, so install rules declared after this file are packed too.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hexport)
set(CPACK_PACKAGE_CONTACT "hexport maintainers <maintainers@hexport.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "writes a C or C++ module's header from its EXPORT marks")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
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
