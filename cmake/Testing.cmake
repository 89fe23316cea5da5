include(GoogleTest)

# flitz_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>])
# One GoogleTest executable; each test case becomes a CTest test, and one
# more runs the whole executable in one process, shuffled with a new seed
# each time (GoogleTest prints it), so no test leans on another's leftovers.
function(flitz_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} flitz_test_main)
  # The code under test keeps its optimisation; the test bodies, heavy with
  # assertion macros, build three times faster without it.
  target_compile_options(${name} PRIVATE -O0)
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 LABELS "${ARG_LABELS}")
  add_test(NAME ${name}.whole_shuffled COMMAND ${name} --gtest_shuffle --gtest_random_seed=0
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name}.whole_shuffled PROPERTIES TIMEOUT 300 LABELS "${ARG_LABELS};whole")
endfunction()
