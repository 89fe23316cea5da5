# flitz_resource_library(<name> LISTS <list files...> [DEPENDS <files...>])
# Runs rescomp at build time on the list files (lines "NAME TYPE FILE") and
# compiles the generated table once, into the object library <name>. Each
# executable that links <name> gets the table's object itself, which
# registers the resources with HInstance before main; from a static library
# the linker would drop it, since nothing refers to it.
# Listed files are known from the lists that exist at configure time and,
# for lists written later, from rescomp's depfile; DEPENDS names files made
# by other build steps so that they are made first.
function(flitz_resource_library name)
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
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND rescomp -o "${out}" -d "${out}.d" ${lists}
    DEPENDS rescomp ${lists} ${inputs} ${ARG_DEPENDS}
    DEPFILE "${out}.d"
    COMMENT "Compiling the resource list of ${name}"
    VERBATIM)
  add_library(${name} OBJECT "${out}")
  target_link_libraries(${name} PUBLIC platform_windows)
endfunction()
