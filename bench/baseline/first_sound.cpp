#include "bench/baseline/first_sound.h"

#include <SDL_mixer.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace first_sound {
namespace {

std::mutex gMutex;
std::condition_variable gHeard;
bool gArmed = false;
std::optional<Clock::time_point> gAt;

void PostMix(void*, Uint8* stream, int bytes) {
    std::lock_guard guard(gMutex);
    if (!gArmed) return;
    const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
    for (int i = 0; i < bytes / 2; ++i)
        if (samples[i] != 0) {
            gArmed = false;
            gAt = Clock::now();
            gHeard.notify_all();
            return;
        }
}

}  // namespace

void Install() { Mix_SetPostMix(&PostMix, nullptr); }

void Uninstall() { Mix_SetPostMix(nullptr, nullptr); }

void Arm() {
    std::lock_guard guard(gMutex);
    gArmed = true;
    gAt.reset();
}

std::optional<Clock::time_point> Wait(std::chrono::milliseconds bound) {
    std::unique_lock guard(gMutex);
    gHeard.wait_for(guard, bound, [] { return gAt.has_value(); });
    gArmed = false;
    return gAt;
}

}  // namespace first_sound
