# flitz_form_resources(<out_list_var> <dfm files...>)
# Converts each text form description with dfmconv at build time and writes
# a resource list, "RESNAME RCDATA <binary>" per form, where RESNAME is the
# root object's class in capitals. Sets <out_list_var> to the list's path
# and creates the target form_resources that builds the binaries.
function(flitz_form_resources out_list_var)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/forms.list)
  set(lines "")
  set(binaries "")
  foreach(dfm IN LISTS ARGN)
    get_filename_component(dfm ${dfm} ABSOLUTE)
    get_filename_component(stem ${dfm} NAME_WE)
    # The class is known when configuring, so the list is too.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dfm})
    file(STRINGS ${dfm} header REGEX "^[ \t]*object[ \t]+[A-Za-z_][A-Za-z_0-9]*[ \t]*:[ \t]*[A-Za-z_][A-Za-z_0-9]*" LIMIT_COUNT 1)
    if(NOT header)
      message(FATAL_ERROR "${dfm}: no 'object Name: TClass' line")
    endif()
    string(REGEX REPLACE "^[ \t]*object[ \t]+[A-Za-z_0-9]+[ \t]*:[ \t]*([A-Za-z_0-9]+).*" "\\1" class "${header}")
    string(TOUPPER ${class} resname)
    set(binary ${CMAKE_CURRENT_BINARY_DIR}/forms/${stem}.bin)
    # Rebuild when a file named in a binary block changes.
    file(STRINGS ${dfm} file_refs REGEX "{[ \t]*file[ \t]+'[^']*'")
    set(deps ${dfm})
    get_filename_component(dfm_dir ${dfm} DIRECTORY)
    foreach(ref IN LISTS file_refs)
      string(REGEX REPLACE ".*{[ \t]*file[ \t]+'([^']*)'.*" "\\1" ref_path "${ref}")
      get_filename_component(ref_path ${ref_path} ABSOLUTE BASE_DIR ${dfm_dir})
      list(APPEND deps ${ref_path})
    endforeach()
    add_custom_command(OUTPUT ${binary}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/forms
      COMMAND dfmconv ${dfm} ${binary}
      DEPENDS dfmconv ${deps}
      COMMENT "Converting ${stem}.dfm"
      VERBATIM)
    string(APPEND lines "${resname} RCDATA ${binary}\n")
    list(APPEND binaries ${binary})
  endforeach()
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${lines}")
  add_custom_target(form_resources ALL DEPENDS ${binaries})
  set(${out_list_var} ${list_file} PARENT_SCOPE)
endfunction()
