# `cmake --install <build> --prefix <dir>`: the game as a desktop program.
#   bin/flitzquast                        launcher: runs the game in its data folder
#   libexec/flitzquast/flitzquast         the program
#   share/flitzquast/Music.rmi            the music it opens from its working directory
#   share/applications/flitzquast.desktop
#   share/icons/hicolor/32x32/apps/flitzquast.png   from the program's own icon
include(GNUInstallDirs)

set(FLITZ_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/flitzquast)
set(FLITZ_DATA_DIR ${CMAKE_INSTALL_DATADIR}/flitzquast)

install(TARGETS flitzquast RUNTIME DESTINATION ${FLITZ_PROGRAM_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/Music.rmi DESTINATION ${FLITZ_DATA_DIR})

# The launcher finds both from its own place, so the prefix can move.
file(RELATIVE_PATH FLITZ_BIN_TO_DATA /${CMAKE_INSTALL_BINDIR} /${FLITZ_DATA_DIR})
file(RELATIVE_PATH FLITZ_BIN_TO_PROGRAM /${CMAKE_INSTALL_BINDIR} /${FLITZ_PROGRAM_DIR}/flitzquast)
configure_file(${PROJECT_SOURCE_DIR}/packaging/flitzquast.in ${CMAKE_BINARY_DIR}/packaging/flitzquast @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/flitzquast DESTINATION ${CMAKE_INSTALL_BINDIR})

add_executable(icon_png ${PROJECT_SOURCE_DIR}/packaging/icon_png.cpp)
target_link_libraries(icon_png PRIVATE platform_windows resource_gen)
set(FLITZ_ICON_PNG ${CMAKE_BINARY_DIR}/packaging/flitzquast.png)
add_custom_command(OUTPUT ${FLITZ_ICON_PNG}
  COMMAND icon_png ${PROJECT_SOURCE_DIR}/resources/MainIcon.ico ${FLITZ_ICON_PNG}
  DEPENDS icon_png ${PROJECT_SOURCE_DIR}/resources/MainIcon.ico
  COMMENT "Converting the program's icon for the desktop"
  VERBATIM)
add_custom_target(desktop_icon ALL DEPENDS ${FLITZ_ICON_PNG})
install(FILES ${FLITZ_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)

# Exec names the launcher by its absolute path, known only when installing
# (--prefix may differ from the configured one).
install(CODE "
  set(FLITZ_LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/flitzquast\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/flitzquast.desktop.in\"
                 \"${CMAKE_BINARY_DIR}/packaging/flitzquast.desktop\" @ONLY)
  file(INSTALL \"${CMAKE_BINARY_DIR}/packaging/flitzquast.desktop\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")")

if(FLITZ_TESTS)
  add_test(NAME install_layout
    COMMAND ${PROJECT_SOURCE_DIR}/packaging/check_install.sh ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR}/resources)
  set_tests_properties(install_layout PROPERTIES LABELS install TIMEOUT 120
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endif()
