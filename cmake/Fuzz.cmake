# flitz_fuzz_target(<name> SOURCE <file> LIBS <targets...> CORPUS <dir> DICT <file>)
# Always: a replay binary that runs every file of the corpus once, as a CTest
# test. With FLITZ_FUZZ (clang): also a libFuzzer binary, listed with its
# corpus and dictionary in fuzz-targets.txt of the build folder for scripts/fuzz.
#
# With FLITZ_FUZZ everything is compiled with libFuzzer's coverage, so the
# fuzzer sees inside the libraries it tests, not only the harness.
if(FLITZ_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "FLITZ_FUZZ needs clang (libFuzzer)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=fuzzer-no-link)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets.txt "")
endif()

function(flitz_fuzz_target name)
  cmake_parse_arguments(ARG "" "SOURCE;CORPUS;DICT" "LIBS" ${ARGN})
  if(NOT ARG_DICT)
    message(FATAL_ERROR "fuzz target ${name} needs a DICT")
  endif()
  add_executable(${name}_replay ${ARG_SOURCE} ${PROJECT_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
  target_link_libraries(${name}_replay PRIVATE ${ARG_LIBS})
  add_test(NAME fuzz_replay.${name} COMMAND ${name}_replay ${ARG_CORPUS})
  set_tests_properties(fuzz_replay.${name} PROPERTIES TIMEOUT 120 LABELS fuzz
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
  if(FLITZ_FUZZ)
    add_executable(${name}_fuzz ${ARG_SOURCE})
    target_compile_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
    target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name}_fuzz PRIVATE ${ARG_LIBS})
    file(APPEND ${CMAKE_BINARY_DIR}/fuzz-targets.txt
      "${name}\t${CMAKE_CURRENT_BINARY_DIR}/${name}_fuzz\t${ARG_CORPUS}\t${ARG_DICT}\n")
  endif()
endfunction()
