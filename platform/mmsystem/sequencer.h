#pragma once
// FluidSynth fed into SDL_mixer's music hook: one synthesizer with the
// system's General MIDI soundfont, which is loaded once per run on a thread
// of its own, so that opening a piece never waits for it.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <thread>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;

class Sequencer {
public:
    // One open piece. Fields after smf belong to the sequencer and change
    // only under the audio lock.
    struct Piece {
        std::span<const std::uint8_t> smf;
        // Called under the audio lock, on the audio thread or the loader's:
        // true when the piece has played to its end, false when it never can.
        std::function<void(bool played)> ended;
        bool wanted = false;         // started and not yet ended or stopped
        std::uint32_t fromTick = 0;
        _fluid_player_t* player = nullptr;
    };

    static Sequencer& Instance();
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

private:
    Sequencer() = default;
    void Load(std::string path);
    void StartPlayer(Piece& piece);
    void UpdateBusy();
    void EndPlayer(Piece& piece);
    static void Mix(void* self, std::uint8_t* stream, int bytes);

    std::thread FLoader;
    bool FLoadStarted = false;      // GUI side
    // Under the audio lock:
    bool FFailed = false;
    _fluid_hashtable_t* FSettings = nullptr;
    _fluid_synth_t* FSynth = nullptr;
    std::vector<Piece*> FPieces;
};
