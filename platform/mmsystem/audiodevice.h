#pragma once
// The audio device both services of a window system mix into: S16 stereo at
// 44.1 kHz, opened at first use, paused whenever no source is busy, closed
// with its window system (one at a time: SDL_mixer has one mixer).
#include <atomic>
#include <cstdint>
#include <mutex>

class AudioDevice {
public:
    enum Source : unsigned { Wave = 1, Music = 2 };
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr int kBufferFrames = 512;   // about 12 ms

    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the device once; false, for good, when there is none.
    bool Open();
    // The lock the audio thread holds while it mixes (recursive).
    void Lock();
    void Unlock();
    // Call with the lock held, from any thread.
    void SetBusy(Source source, bool busy);

private:
    std::mutex FOpenMutex;
    bool FTried = false;
    std::atomic<std::uint32_t> FId = 0;   // SDL's device id; 0 while closed
    unsigned FBusy = 0;
};

class AudioLock {
public:
    explicit AudioLock(AudioDevice& device) : FDevice(device) { FDevice.Lock(); }
    ~AudioLock() { FDevice.Unlock(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

private:
    AudioDevice& FDevice;
};
