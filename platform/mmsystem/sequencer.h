#pragma once
// FluidSynth fed into SDL_mixer's music hook: one synthesizer with the
// system's General MIDI soundfont, which is loaded once per window system on a thread
// of its own, so that opening a piece never waits for it. A piece ends on
// the sequencer's own clock, the audio it has mixed: never inside the call
// that started it, and never sooner than kShortestPlayMs after its start.
#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <thread>
#include <vector>

class AudioDevice;
struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;

class Sequencer {
public:
    static constexpr std::uint32_t kShortestPlayMs = 100;
    static constexpr int kPolyphony = 64;   // a synthesizer falling behind drops voices

    // One open piece. Fields after ended belong to the sequencer and change
    // only under the audio lock.
    struct Piece {
        std::span<const std::uint8_t> smf;   // as ReadMidiFile writes it
        std::uint32_t endTick = 0;           // the last end of track
        // Called under the audio lock, on the audio thread or the loader's:
        // true when the piece has played to its end, false when it never can.
        std::function<void(bool played)> ended;
        enum class State { Idle, Waiting, Playing, Over };
        State state = State::Idle;   // Waiting for the soundfont; Over until its shortest time is up
        bool played = false;         // how it is over
        std::uint32_t fromTick = 0;
        std::uint64_t startFrame = 0;   // on the sequencer's clock
        _fluid_player_t* player = nullptr;
        bool Wanted() const { return state != State::Idle; }
    };

    // The device outlives the sequencer. Without one, Prepare loads the
    // soundfont at once and nothing is heard but what the owner renders.
    explicit Sequencer(AudioDevice* device);
    Sequencer(const Sequencer&) = delete;
    Sequencer& operator=(const Sequencer&) = delete;
    ~Sequencer();

    // Opens the audio device, finds a soundfont and starts loading it; false
    // when there is no device, no soundfont, or loading it has failed.
    bool Prepare();

    // With the audio lock held.
    void Add(Piece& piece);
    void Remove(Piece& piece);
    void Start(Piece& piece, std::uint32_t tick);   // plays as soon as the soundfont is ready
    // The tick it had reached; its sound ends at once.
    std::uint32_t Stop(Piece& piece);
    // The next frames of S16 stereo at the device's rate; ends what is over.
    void Render(std::int16_t* stereo, int frames);

private:
    void Load(std::string path);
    void Adopt();
    void StartPlayer(Piece& piece);
    void Over(Piece& piece, bool played);
    bool Playing() const;
    void UpdateBusy();
    void EndPlayer(Piece& piece);
    static void Mix(void* self, std::uint8_t* stream, int bytes);

    enum LoadState { Loading, Loaded, Failed };
    AudioDevice* FDevice;
    std::thread FLoader;
    bool FLoadStarted = false;      // callers of Prepare, one at a time
    // Written by the loader before it publishes FLoadState; it takes no lock,
    // the synthesizer is adopted by whoever holds the audio lock next.
    std::atomic<LoadState> FLoadState = Loading;
    _fluid_hashtable_t* FSettings = nullptr;
    _fluid_synth_t* FLoadedSynth = nullptr;
    // Under the audio lock:
    bool FFailed = false;
    _fluid_synth_t* FSynth = nullptr;   // adopted
    std::vector<Piece*> FPieces;
    std::uint64_t FFrames = 0;          // mixed so far: the sequencer's clock
};
