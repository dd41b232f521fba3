# The Debian package that `make package` builds with CPack: the program and its man page
# under /usr, depending on the packages of the shared libraries it links, as dpkg-shlibdeps
# (Debian's dpkg-dev) finds them in the program itself.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torvanix)
set(CPACK_PACKAGE_VENDOR "The TORVANIX Authors")
set(CPACK_PACKAGE_CONTACT "The TORVANIX Authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "interactive test and benchmark of the x87 floating-point unit, and a software one")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "A menu-driven test and benchmark for a floating-point unit of the 8087 family, for\n"
       "Linux terminals, with scriptable modes (--check, --bench, --compare) for developers\n"
       "of x87 emulators and binary translators. Besides the machine's own x87 it has a\n"
       "software unit in integer arithmetic, correctly rounded, as a reference.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Debian keeps manual pages compressed; CPack installs them as they are.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/compress_man_pages.cmake)
include(CPack)
