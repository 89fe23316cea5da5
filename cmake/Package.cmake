# `cmake --build <build> --target package`: a Debian package of the game,
# <build>/flitzquast_<version>_<arch>.deb, with the program and its
# description from the component "game" and Debian's places for a game's
# launcher and data from "debian".
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME flitzquast)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Flitzquast developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shooting gallery with a hamster on a campus lawn")
set(CPACK_PACKAGE_DESCRIPTION "A small shooting gallery for the classic desktop, with a German user
interface. A hamster jumps about a campus lawn on a summer day, and the
player has a limited number of shots to hit it. Every hit leaves a grave
where the hamster stood; at the end a results dialog counts the shots and
the hits. Hits, misses and the results have their own sounds, and MIDI
music loops during the game.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The menu entry's Exec is written while installing, from the install prefix:
# that must be /usr, with the package's staging folder as DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};game;/" "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${FLITZ_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The music needs a General MIDI soundfont, the text a sans-serif font; the
# program finds both by their place, not by linking.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "timgm6mb-soundfont | fluid-soundfont-gm, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
