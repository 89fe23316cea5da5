#include "platform/mmsystem/audiodevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <set>

namespace {
// SDL_mixer 2.6 keeps the id of the device it opens to itself; device ids
// are small numbers, so the one that appears across Mix_OpenAudioDevice is ours.
constexpr SDL_AudioDeviceID kMaxDeviceId = 64;

std::set<SDL_AudioDeviceID> RunningDevices() {
    std::set<SDL_AudioDeviceID> ids;
    for (SDL_AudioDeviceID id = 1; id <= kMaxDeviceId; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) ids.insert(id);
    return ids;
}
}  // namespace

AudioDevice::~AudioDevice() {
    if (!FId) return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::Open() {
    std::lock_guard guard(FOpenMutex);
    if (FTried) return FId != 0;
    FTried = true;
    // On its own: when no driver works, a combined initialisation would fail as a whole.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    const auto before = RunningDevices();
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    for (const SDL_AudioDeviceID id : RunningDevices())
        if (!before.contains(id)) FId = id;
    if (!FId) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(1);
    Mix_ReserveChannels(1);
    SDL_PauseAudioDevice(FId, 1);
    return true;
}

void AudioDevice::Lock() {
    if (FId) SDL_LockAudioDevice(FId);
}

void AudioDevice::Unlock() {
    if (FId) SDL_UnlockAudioDevice(FId);
}

void AudioDevice::SetBusy(Source source, bool busy) {
    const unsigned before = FBusy;
    FBusy = busy ? FBusy | source : FBusy & ~source;
    if (FId && (before == 0) != (FBusy == 0)) SDL_PauseAudioDevice(FId, FBusy == 0);
}
