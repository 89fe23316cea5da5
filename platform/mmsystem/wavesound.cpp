// Compatibility: SND_LOOP without SND_ASYNC plays nothing and gives FALSE,
// as the classic service documents it. A damaged image ends the sound that
// plays like any other new sound.
#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/mmsystem/audiodevice.h"
#include "platform/mmsystem/mmsystem.h"
#include "platform/mmsystem/observer.h"
#include "platform/mmsystem/wave.h"
#include "platform/windows/windowsystemobject.h"

namespace {

constexpr int kWaveChannel = 0;

// The PCM converted to the device's format; empty when SDL cannot convert it.
std::vector<std::uint8_t> ToDeviceFormat(const WaveSound& sound) {
    const SDL_AudioFormat format = sound.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(sound.channels), sound.sampleRate,
                                                 AUDIO_S16SYS, AudioDevice::kChannels, AudioDevice::kRate);
    if (!stream) return {};
    std::vector<std::uint8_t> out;
    if (SDL_AudioStreamPut(stream, sound.samples.data(), static_cast<int>(sound.samples.size())) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
        const int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
        out.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    SDL_FreeAudioStream(stream);
    return out;
}

// The sound of one window system, made and ended with it.
class WaveService {
public:
    ~WaveService() {
        if (Hooked != this) return;
        Mix_ChannelFinished(nullptr);
        Hooked = nullptr;
        Halt();
        AudioLock lock(FDevice);
        FDevice.SetBusy(AudioDevice::Wave, false);
    }

    BOOL Play(const std::uint8_t* image, UINT flags);

    // Ends whatever plays and releases its samples.
    void Halt() {
        if (!FChunk) return;
        Mix_HaltChannel(kWaveChannel);
        Mix_FreeChunk(FChunk);
        FChunk = nullptr;
        FSamples.clear();
    }

private:
    // SDL_mixer's hook takes no data: the service that set it.
    static inline WaveService* Hooked = nullptr;

    // Audio thread, or the caller of a halt; the audio lock is held.
    static void Finished(int channel) {
        if (channel != kWaveChannel || !Hooked) return;
        WaveService& self = *Hooked;
        self.FDevice.SetBusy(AudioDevice::Wave, false);
        {
            std::lock_guard guard(self.FDoneMutex);
            self.FFinished = self.FStarted;
        }
        self.FDone.notify_all();
    }

    AudioDevice& FDevice = CurrentTable<AudioDevice>();
    Mix_Chunk* FChunk = nullptr;
    std::vector<std::uint8_t> FSamples;
    std::mutex FDoneMutex;
    std::condition_variable FDone;
    std::uint64_t FStarted = 0;    // sounds started so far
    std::uint64_t FFinished = 0;   // the last of them that has ended
};

BOOL WaveService::Play(const std::uint8_t* image, UINT flags) {
    Halt();
    if (!image) return TRUE;
    if (!(flags & SND_MEMORY) || ((flags & SND_LOOP) && !(flags & SND_ASYNC))) return FALSE;
    // The caller's image has no size but the one it declares: believe it
    // within reason, and read nothing past it.
    const auto length = RiffImageLength(image);
    if (!length || *length > kMaxWaveImageBytes) return FALSE;
    const auto sound = ParseWave({image, *length});
    if (!sound || !FDevice.Open()) return FALSE;
    if (Hooked != this) {
        Hooked = this;
        Mix_ChannelFinished(&WaveService::Finished);
    }
    if (sound->samples.empty()) return TRUE;
    FSamples = ToDeviceFormat(*sound);
    if (FSamples.empty()) return FALSE;
    FChunk = Mix_QuickLoad_RAW(FSamples.data(), static_cast<Uint32>(FSamples.size()));
    if (!FChunk) return FALSE;
    std::uint64_t id;
    {
        AudioLock lock(FDevice);
        {
            std::lock_guard guard(FDoneMutex);
            id = ++FStarted;
        }
        FDevice.SetBusy(AudioDevice::Wave, true);
        if (Mix_PlayChannel(kWaveChannel, FChunk, (flags & SND_LOOP) ? -1 : 0) < 0) {
            FDevice.SetBusy(AudioDevice::Wave, false);
            return FALSE;
        }
    }
    if (flags & SND_ASYNC) return TRUE;
    // Bounded by the sound's length, so a stalled device cannot hang the caller.
    const auto frames = FSamples.size() / (2 * AudioDevice::kChannels);
    const auto bound = std::chrono::milliseconds(1000 + frames * 1000 / AudioDevice::kRate);
    std::unique_lock guard(FDoneMutex);
    const bool ended = FDone.wait_for(guard, bound, [&] { return FFinished >= id; });
    guard.unlock();
    if (!ended) Halt();
    return TRUE;
}

}  // namespace

BOOL sndPlaySoundA(const char* sound, UINT flags) {
    WindowSystem* system = WindowSystem::Current();
    const BOOL result = system && system->Table<WaveService>().Play(reinterpret_cast<const std::uint8_t*>(sound), flags);
    if (const auto* observer = ExistingTable<MultimediaObserver>(); observer && observer->onSound)
        observer->onSound(sound, flags, result);
    return result;
}
