// The main of every GoogleTest program: tests run without a display or a
// sound card, and the sanitizers' settings travel with the program, so a
// test started by hand behaves as under CTest.
#include <gtest/gtest.h>

#include <cstdlib>

#include "suppressions.h"

extern "C" const char* __asan_default_options() { return "detect_leaks=1"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
extern "C" const char* __lsan_default_suppressions() { return kLeakSuppressions; }

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
