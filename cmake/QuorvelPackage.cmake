# The Debian package: `cpack -G DEB` in a build folder. It holds everything `cmake --install` puts in place but
# the uninstaller, since the package manager removes what it installed; without the script the "UNINSTALL"
# switch points the user to the system's own way of removing programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR Quorvel)
set(CPACK_PACKAGE_CONTACT "Quorvel <support@quorvel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop audio suite: CD ripper, WAV compressor and tag editor")
set(CPACK_PACKAGE_DESCRIPTION
    "Rips audio CDs bit-exact, compresses WAV files to MP3, Ogg Vorbis, Windows Media Audio and the Audio\n\
Compression Manager's formats, names discs from CDDB, edits tags, normalises and runs a batch queue.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.quorvel.example/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# One package of every component but the uninstaller's.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# The shared libraries the program and its companions link decide the package's dependencies; the suite's own
# libraries in lib/quorvel are part of the package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/${QUORVEL_LIB_DIR})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# Opening links, files and the trash goes through the desktop; without these the rest still works.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-translations-l10n")

include(CPack)
