// The main of every GoogleTest program: tests run without a display or a
// sound card, and the sanitizers' settings travel with the program, so a
// test started by hand behaves as under CTest.
#include <gtest/gtest.h>

#include <cstdlib>

#include "suppressions.h"

// Visible to the sanitizers' runtime, which looks them up by name, also
// where the build hides every symbol by default.
#define FLITZ_SANITIZER_HOOK extern "C" __attribute__((visibility("default"))) const char*
FLITZ_SANITIZER_HOOK __asan_default_options() { return "detect_leaks=1"; }
FLITZ_SANITIZER_HOOK __ubsan_default_options() { return "print_stacktrace=1"; }
FLITZ_SANITIZER_HOOK __lsan_default_suppressions() { return kLeakSuppressions; }

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
