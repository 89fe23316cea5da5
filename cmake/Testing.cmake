include(GoogleTest)

# flitz_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>])
# One GoogleTest executable; each test case becomes a CTest test.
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
  # And the whole binary in one process, in an order of its own each run (the
  # seed is printed): no test may rely on what another left in the process.
  add_test(NAME ${name}.shuffled COMMAND ${name} --gtest_shuffle)
  set_tests_properties(${name}.shuffled PROPERTIES TIMEOUT 300 LABELS "${ARG_LABELS}")
endfunction()
