# `cmake --install <build> --prefix <dir>`: the game as a desktop program.
#   bin/flitzquast                        launcher: runs the game in its data folder
#   libexec/flitzquast/flitzquast         the program
#   share/flitzquast/Music.rmi            the music it opens from its working directory
#   share/applications/<id>.desktop       the menu entry
#   share/metainfo/<id>.metainfo.xml      what software centres list
#   share/icons/hicolor/<n>x<n>/apps/flitzquast.png   32, 64, 128 and 256
#   share/man/man6/flitzquast.6.gz
#   share/doc/flitzquast/copyright, changelog.gz
# The component "debian" (not installed by default) puts the launcher and the
# music where Debian keeps games: games/flitzquast, share/games/flitzquast/.
include(GNUInstallDirs)

set(FLITZ_APP_ID de.flitzquast.flitzquast)
set(FLITZ_PACKAGE_MAINTAINER "The Flitzquast developers <flitzquast@example.org>" CACHE STRING
  "Maintainer of the Debian package and contact in its copyright file")
set(FLITZ_SCREENSHOT_URL "https://flitzquast.example.org/docs" CACHE STRING
  "Where the pictures of docs/ are published; the metadata lists <url>/<picture>.png")
set(FLITZ_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/flitzquast)
set(FLITZ_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/flitzquast)
set(FLITZ_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(FLITZ_STAGE ${CMAKE_BINARY_DIR}/packaging)

# The changelog's newest entry is the release: its version must be the
# project's, and its date is the one the man page and the metadata give.
file(STRINGS ${FLITZ_PACKAGING}/changelog FLITZ_CHANGELOG)
list(GET FLITZ_CHANGELOG 0 FLITZ_CHANGELOG_HEAD)
if(NOT FLITZ_CHANGELOG_HEAD MATCHES "^flitzquast \\(([^)]+)\\)" OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog begins with '${FLITZ_CHANGELOG_HEAD}', not with version ${PROJECT_VERSION}")
endif()
list(FILTER FLITZ_CHANGELOG INCLUDE REGEX "^ -- ")
list(GET FLITZ_CHANGELOG 0 FLITZ_CHANGELOG_TRAILER)
set(FLITZ_MONTHS Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT FLITZ_CHANGELOG_TRAILER MATCHES ">  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog: no date in '${FLITZ_CHANGELOG_TRAILER}'")
endif()
set(year ${CMAKE_MATCH_3})
math(EXPR day "${CMAKE_MATCH_1}")
list(FIND FLITZ_MONTHS ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
string(REGEX REPLACE "^(.)$" "0\\1" month ${month})
string(REGEX REPLACE "^(.)$" "0\\1" day ${day})
set(FLITZ_RELEASE_DATE ${year}-${month}-${day})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FLITZ_PACKAGING}/changelog ${PROJECT_SOURCE_DIR}/LICENSE)

# The program and what describes it, the same in both layouts.
install(TARGETS flitzquast RUNTIME DESTINATION ${FLITZ_PROGRAM_DIR} COMPONENT game)

# Who makes the game, in the form that the AppStream of the build machine
# reads: AppStream 1.0 (Debian 13) has <developer> with a <name>, and deprecates
# the <developer_name> that 0.16 (Debian 12) alone knows. Without appstreamcli,
# 1.0's form.
set(FLITZ_DEVELOPER "The Flitzquast developers")
set(FLITZ_METAINFO_DEVELOPER "<developer id=\"de.flitzquast\">\n    <name>${FLITZ_DEVELOPER}</name>\n  </developer>")
find_program(FLITZ_APPSTREAMCLI appstreamcli)
if(FLITZ_APPSTREAMCLI)
  execute_process(COMMAND ${FLITZ_APPSTREAMCLI} --version OUTPUT_VARIABLE appstream_version ERROR_QUIET)
  # "AppStream version: 0.16.1"
  if(appstream_version MATCHES "version: ([0-9]+)\\.[0-9]" AND CMAKE_MATCH_1 LESS 1)
    set(FLITZ_METAINFO_DEVELOPER "<developer_name>${FLITZ_DEVELOPER}</developer_name>")
  endif()
endif()
configure_file(${FLITZ_PACKAGING}/flitzquast.metainfo.xml.in ${FLITZ_STAGE}/${FLITZ_APP_ID}.metainfo.xml @ONLY)
install(FILES ${FLITZ_STAGE}/${FLITZ_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)

# Debian's copyright format: the license text indented, empty lines as " .".
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
list(FIND license_lines "Permission is hereby granted, free of charge, to any person obtaining a copy" first)
list(SUBLIST license_lines ${first} -1 license_lines)
list(TRANSFORM license_lines PREPEND " ")
list(TRANSFORM license_lines REPLACE "^ $" " .")
list(JOIN license_lines "\n" FLITZ_LICENSE_TEXT)
configure_file(${FLITZ_PACKAGING}/copyright.in ${FLITZ_STAGE}/copyright @ONLY)
install(FILES ${FLITZ_STAGE}/copyright DESTINATION ${FLITZ_DOC_DIR} COMPONENT game)

# Debian wants both compressed at the highest level, without a time stamp.
configure_file(${FLITZ_PACKAGING}/flitzquast.6.in ${FLITZ_STAGE}/flitzquast.6 @ONLY)
set(compressed)
foreach(pair IN ITEMS "${FLITZ_STAGE}/flitzquast.6|flitzquast.6.gz" "${FLITZ_PACKAGING}/changelog|changelog.gz")
  string(REPLACE "|" ";" pair ${pair})
  list(GET pair 0 source)
  list(GET pair 1 target)
  add_custom_command(OUTPUT ${FLITZ_STAGE}/${target}
    COMMAND gzip -9nc ${source} > ${FLITZ_STAGE}/${target}
    DEPENDS ${source}
    COMMENT "Compressing ${target}")
  list(APPEND compressed ${FLITZ_STAGE}/${target})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed})
install(FILES ${FLITZ_STAGE}/flitzquast.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${FLITZ_STAGE}/changelog.gz DESTINATION ${FLITZ_DOC_DIR} COMPONENT game)

# The program's own 32x32 icon, and enlargements for docks and software
# centres that keep its pixels square.
add_executable(icon_png ${FLITZ_PACKAGING}/icon_png.cpp)
target_link_libraries(icon_png PRIVATE platform_windows resource_gen)
set(icons)
foreach(size IN ITEMS 32 64 128 256)
  set(icon ${FLITZ_STAGE}/icons/${size}x${size}/flitzquast.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FLITZ_STAGE}/icons/${size}x${size}
    COMMAND icon_png ${PROJECT_SOURCE_DIR}/resources/MainIcon.ico ${icon} ${size}
    DEPENDS icon_png ${PROJECT_SOURCE_DIR}/resources/MainIcon.ico
    COMMENT "Converting the program's icon for the desktop, ${size}x${size}"
    VERBATIM)
  list(APPEND icons ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT game)
endforeach()
add_custom_target(desktop_icon ALL DEPENDS ${icons})

# flitz_install_layout(<component> <launcher folder> <data folder> [EXCLUDE_FROM_ALL]):
# the launcher, the music and the menu entry that names the launcher.
function(flitz_install_layout component bin_dir data_dir)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/Music.rmi DESTINATION ${data_dir} COMPONENT ${component} ${ARGN})
  # The launcher finds both from its own place, so the prefix can move.
  file(RELATIVE_PATH FLITZ_BIN_TO_DATA /${bin_dir} /${data_dir})
  file(RELATIVE_PATH FLITZ_BIN_TO_PROGRAM /${bin_dir} /${FLITZ_PROGRAM_DIR}/flitzquast)
  set(stage ${FLITZ_STAGE}/${component})
  configure_file(${FLITZ_PACKAGING}/flitzquast.in ${stage}/flitzquast @ONLY)
  install(PROGRAMS ${stage}/flitzquast DESTINATION ${bin_dir} COMPONENT ${component} ${ARGN})
  # Exec names the launcher by its absolute path, known only when installing
  # (--prefix may differ from the configured one).
  install(CODE "
    set(FLITZ_LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/${bin_dir}/flitzquast\")
    configure_file(\"${FLITZ_PACKAGING}/flitzquast.desktop.in\" \"${stage}/${FLITZ_APP_ID}.desktop\" @ONLY)
    file(INSTALL \"${stage}/${FLITZ_APP_ID}.desktop\"
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")"
    COMPONENT ${component} ${ARGN})
endfunction()
flitz_install_layout(desktop ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR}/flitzquast)
flitz_install_layout(debian games ${CMAKE_INSTALL_DATADIR}/games/flitzquast EXCLUDE_FROM_ALL)

if(FLITZ_TESTS)
  set(environment "SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
  add_test(NAME install_layout
    COMMAND ${FLITZ_PACKAGING}/check_install.sh ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR}/resources)
  add_test(NAME install_debian_package
    COMMAND ${FLITZ_PACKAGING}/check_package.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION} ${PROJECT_SOURCE_DIR}/resources
            ${PROJECT_SOURCE_DIR}/tests/realwindow/xsession.sh)
  set_tests_properties(install_layout install_debian_package PROPERTIES LABELS install TIMEOUT 240 SKIP_RETURN_CODE 77)
  set_tests_properties(install_layout PROPERTIES ENVIRONMENT "${environment}")
  set_tests_properties(install_debian_package PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=x11;${environment}")
endif()
