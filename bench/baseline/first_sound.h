#pragma once
// Watches the mixed output just before the device gets it, to time how long
// a sound takes from a request to its first non-silent sample. Install after
// the mixer's device is open (S16 output).
#include <chrono>
#include <optional>

namespace first_sound {

using Clock = std::chrono::steady_clock;

void Install();
void Uninstall();
// From now on, the next buffer holding a non-zero sample is noted.
void Arm();
// When that buffer was mixed, or nothing if none came within the bound.
std::optional<Clock::time_point> Wait(std::chrono::milliseconds bound);

}  // namespace first_sound
