# The Debian package (scripts/package, or cpack in any build folder): what cmake --install
# puts under /usr, with its dependencies found by dpkg-shlibdeps from the binary itself.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR "Quorvel")
# The maintainer is whoever builds the package: QUORVEL_MAINTAINER, else DEBFULLNAME and
# DEBEMAIL as Debian's tools take them, else the source tree's git identity.
set(QUORVEL_MAINTAINER "" CACHE STRING "The package's maintainer, \"Name <address>\"")
if(QUORVEL_MAINTAINER STREQUAL "" AND DEFINED ENV{DEBEMAIL})
  set(QUORVEL_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
if(QUORVEL_MAINTAINER STREQUAL "")
  execute_process(COMMAND git config user.name WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE maintainer_name OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND git config user.email WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE maintainer_email OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(maintainer_email)
    set(QUORVEL_MAINTAINER "${maintainer_name} <${maintainer_email}>")
  endif()
endif()
if(QUORVEL_MAINTAINER STREQUAL "")
  message(WARNING "No maintainer for the package: set QUORVEL_MAINTAINER or DEBEMAIL")
  set(QUORVEL_MAINTAINER "Quorvel developers <quorvel@localhost>")
endif()
set(CPACK_PACKAGE_CONTACT "${QUORVEL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for text-mode pictures, shared live over the network")
set(CPACK_PACKAGE_DESCRIPTION "Quorvel edits pictures of code-page-437 character cells in 16 colours:
ANSI text, XBin and binary cells with their SAUCE records, exported as PNG
images. Several copies can share one picture live over TCP.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own translations, so that its standard buttons and dialogs follow the language the
# program speaks; without them those stay English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_STRIP_FILES ON)

# A native package's changelog, as Debian keeps one: this version, by its maintainer.
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(QUORVEL_CHANGELOG ${CMAKE_BINARY_DIR}/package-changelog)
file(WRITE ${QUORVEL_CHANGELOG}
     "quorvel (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
     "  * Built from the project's sources; docs/user-guide.md says what it does.\n\n"
     " -- ${QUORVEL_MAINTAINER}  ${changelog_date}\n")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
                   COMMAND gzip -n -9 -c ${QUORVEL_CHANGELOG} > ${CMAKE_BINARY_DIR}/changelog.gz
                   DEPENDS ${QUORVEL_CHANGELOG} VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION share/doc/quorvel)
include(CPack)
