# flitz_resources(<target> LISTS <list files...> [DEPENDS <files...>])
# Runs rescomp at build time on the list files (lines "NAME TYPE FILE") and
# adds the generated table to <target>, which registers the resources with
# HInstance before main. Use it on an executable: a static library's linker
# would drop the table, since nothing refers to it.
# Listed files are known from the lists that exist at configure time and,
# for lists written later, from rescomp's depfile; DEPENDS names files made
# by other build steps so that they are made first.
function(flitz_resources target)
  cmake_parse_arguments(ARG "" "" "LISTS;DEPENDS" ${ARGN})
  set(lists "")
  set(inputs "")
  foreach(list IN LISTS ARG_LISTS)
    get_filename_component(list "${list}" ABSOLUTE)
    list(APPEND lists "${list}")
    if(EXISTS "${list}")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${list}")
      get_filename_component(dir "${list}" DIRECTORY)
      file(STRINGS "${list}" lines)
      foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*([^# \t][^ \t]*)[ \t]+([^ \t]+)[ \t]+(.*[^ \t\r])")
          set(file "${CMAKE_MATCH_3}")
          if(NOT IS_ABSOLUTE "${file}")
            set(file "${dir}/${file}")
          endif()
          list(APPEND inputs "${file}")
        endif()
      endforeach()
    endif()
  endforeach()
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND rescomp -o "${out}" -d "${out}.d" ${lists}
    DEPENDS rescomp ${lists} ${inputs} ${ARG_DEPENDS}
    DEPFILE "${out}.d"
    COMMENT "Compiling the resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
  target_link_libraries(${target} PRIVATE platform_windows)
endfunction()
