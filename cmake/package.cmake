# The Debian package that `make package` builds with CPack: the program and its man page
# under /usr, depending on the packages of the shared libraries it links, as dpkg-shlibdeps
# (Debian's dpkg-dev) finds them in the program itself, with the copyright file and the
# changelog that Debian's policy asks for, so that lintian finds nothing to warn of.
set(TORVANIX_PACKAGE_MAINTAINER "The TORVANIX Authors <torvanix@example.org>" CACHE STRING
    "The Debian package's maintainer, as a name and an address in angle brackets")
if(NOT TORVANIX_PACKAGE_MAINTAINER MATCHES "^[^<>]*[^<> ] <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "TORVANIX_PACKAGE_MAINTAINER '${TORVANIX_PACKAGE_MAINTAINER}' is not "
                      "a name and an address, as 'A Name <someone@example.org>'")
endif()

# The changelog's newest entry names the version it describes: a new version needs its entry.
set(changelog_template ${CMAKE_CURRENT_LIST_DIR}/package/changelog.in)
file(STRINGS ${changelog_template} changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^torvanix \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "the newest entry of ${changelog_template} is not the version "
                      "${PROJECT_VERSION}: '${changelog_head}'")
endif()
configure_file(${changelog_template} ${PROJECT_BINARY_DIR}/package/changelog @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/changelog ${CMAKE_CURRENT_LIST_DIR}/package/copyright
        DESTINATION share/doc/torvanix)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torvanix)
set(CPACK_PACKAGE_VENDOR "The TORVANIX Authors")
set(CPACK_PACKAGE_CONTACT "${TORVANIX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TORVANIX_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive test and benchmark of the x87 floating-point unit")
# The lines of the long description stay within the 80 columns that lintian allows.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "A menu-driven test and benchmark for a floating-point unit of the 8087\n"
       "family, for Linux terminals, with scriptable modes (--check, --bench,\n"
       "--compare) for developers of x87 emulators and binary translators. Besides\n"
       "the machine's own x87 it has a software unit in integer arithmetic,\n"
       "correctly rounded, as a reference.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Debian keeps manual pages and changelogs compressed; CPack installs them as they are.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package/compress_docs.cmake)
include(CPack)
