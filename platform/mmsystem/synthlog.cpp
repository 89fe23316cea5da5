#include "platform/mmsystem/synthlog.h"

#include <fluidsynth.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace {

constexpr std::size_t kShownOfEachKind = 3;
constexpr std::size_t kMaxKinds = 64;   // beyond, every new kind counts as one "other"

struct SynthLog {
    std::mutex mutex;
    std::map<std::string, std::size_t> seen;   // by kind
    SynthLogCounts totals;
};

SynthLog& Log() {
    // Never destroyed: the audio thread may still log while the program ends.
    static SynthLog* log = new SynthLog;
    return *log;
}

std::string KindOf(const char* message) {
    std::string kind;
    for (const char* c = message; *c; ++c)
        if (!std::isdigit(static_cast<unsigned char>(*c))) kind += *c;
    return kind;
}

bool PowerOfTen(std::size_t n) {
    while (n % 10 == 0) n /= 10;
    return n == 1;
}

void Write(int level, const char* message, void*) {
    SynthLog& log = Log();
    std::lock_guard guard(log.mutex);
    ++log.totals.messages;
    std::string kind = KindOf(message);
    if (log.seen.size() >= kMaxKinds && !log.seen.contains(kind)) kind = "other";
    const std::size_t count = ++log.seen[kind];
    const char* label = level == FLUID_WARN ? "warning" : "error";
    int written = 0;
    if (count <= kShownOfEachKind)
        written = std::fprintf(stderr, "FluidSynth %s: %s\n", label, message);
    else if (PowerOfTen(count))
        written = std::fprintf(stderr, "FluidSynth %s, %zu times so far: %s\n", label, count, kind.c_str());
    if (written > 0) log.totals.bytesWritten += static_cast<std::size_t>(written);
}

}  // namespace

void RouteSynthLog() {
    for (const int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN}) fluid_set_log_function(level, &Write, nullptr);
    for (const int level : {FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
}

SynthLogCounts SynthLogTotals() {
    SynthLog& log = Log();
    std::lock_guard guard(log.mutex);
    return log.totals;
}
