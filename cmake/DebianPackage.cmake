# The Debian package made by `cpack -G DEB` (scripts/package.sh): everything `cmake --install`
# puts under /usr, with the dependencies computed from the programs' libraries by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME pelluma)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The pelluma developers")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CONTACT "Seed 2c7ce4a9 maintainers <maintainers@users.noreply.c-seed-2c7ce4a9.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "watercolour paint box that keeps pictures as brush strokes")
set(CPACK_PACKAGE_DESCRIPTION
    "pelluma is a paint box for watercolours: paint is mixed from tubes and clear\n"
    "water in a palette strip and laid on the canvas with round brushes, opaque or\n"
    "watery. A picture is stored as its mouse strokes and replayed exactly.\n"
    "\n"
    "The package holds the desktop program, the command-line tool pelluma-cli\n"
    "(render, inspect and thumbnail pictures without a display), the launcher,\n"
    "the icon, the picture file type and its thumbnailer.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Fonts for the Japanese texts and Qt's Japanese dialog texts: data, not found by shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
