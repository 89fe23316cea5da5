#pragma once
// The one audio device both services mix into: S16 stereo at 44.1 kHz,
// opened at first use, paused whenever no source is busy.
#include <atomic>
#include <cstdint>
#include <mutex>

class AudioDevice {
public:
    enum Source : unsigned { Wave = 1, Music = 2 };
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr int kBufferFrames = 512;   // about 12 ms

    static AudioDevice& Instance();
    ~AudioDevice();

    // Opens the device once per run; false, for good, when there is none.
    bool Open();
    // The lock the audio thread holds while it mixes (recursive).
    void Lock();
    void Unlock();
    // Call with the lock held, from any thread.
    void SetBusy(Source source, bool busy);

private:
    AudioDevice() = default;
    std::mutex FOpenMutex;
    bool FTried = false;
    std::atomic<std::uint32_t> FId = 0;   // SDL's device id; 0 while closed
    unsigned FBusy = 0;
};

class AudioLock {
public:
    AudioLock() { AudioDevice::Instance().Lock(); }
    ~AudioLock() { AudioDevice::Instance().Unlock(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};
