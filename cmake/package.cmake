# The Debian package (scripts/package, or cpack in any build folder): what cmake --install
# puts under /usr, with its dependencies found by dpkg-shlibdeps from the binary itself.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR "Quorvel")
set(CPACK_PACKAGE_CONTACT "Quorvel developers <quorvel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for text-mode pictures, shared live over the network")
set(CPACK_PACKAGE_DESCRIPTION "Quorvel edits pictures of code-page-437 character cells in 16 colours: ANSI text,
XBin and binary cells with their SAUCE records, exported as PNG images. Several
copies can share one picture live over TCP.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
