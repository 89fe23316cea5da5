#include "platform/mmsystem/sequencer.h"

#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/mmsystem/audiodevice.h"
#include "platform/mmsystem/synthlog.h"

namespace {

// Where Debian's soundfont packages put their General MIDI sets, the
// alternatives an administrator chose first.
constexpr const char* kSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",   "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf3/FluidR3_GM.sf3",
};

std::string FindSoundFont() {
    std::error_code error;
    for (const char* path : kSoundFonts)
        if (std::filesystem::is_regular_file(path, error)) return path;
    return {};
}

}  // namespace

Sequencer::Sequencer(AudioDevice* device) : FDevice(device) {}

Sequencer::~Sequencer() {
    if (FLoader.joinable()) {
        // A library that ends the process from the loader's thread runs this there.
        if (FLoader.get_id() == std::this_thread::get_id())
            FLoader.detach();
        else
            FLoader.join();
    }
    if (!FLoadStarted) return;
    {
        std::optional<AudioLock> lock;
        if (FDevice) {
            lock.emplace(*FDevice);
            Mix_HookMusic(nullptr, nullptr);
        }
        // A loader ended halfway still owns what it made.
        if (FLoadState.load(std::memory_order_acquire) == Loading) return;
        for (Piece* piece : FPieces) EndPlayer(*piece);
    }
    if (FLoadedSynth) delete_fluid_synth(FLoadedSynth);
    if (FSettings) delete_fluid_settings(FSettings);
}

bool Sequencer::Prepare() {
    if (FDevice && !FDevice->Open()) return false;
    if (FLoadStarted) {
        std::optional<AudioLock> lock;
        if (FDevice) lock.emplace(*FDevice);
        Adopt();
        return !FFailed;
    }
    std::string path = FindSoundFont();
    if (path.empty()) return false;
    FLoadStarted = true;
    RouteSynthLog();
    if (!FDevice) {
        Load(std::move(path));
        Adopt();
        return !FFailed;
    }
    Mix_HookMusic(&Sequencer::Mix, this);
    FLoader = std::thread(&Sequencer::Load, this, std::move(path));
    return true;
}

void Sequencer::Load(std::string path) {
    FSettings = new_fluid_settings();
    fluid_synth_t* synth = nullptr;
    if (FSettings) {
        fluid_settings_setnum(FSettings, "synth.sample-rate", AudioDevice::kRate);
        fluid_settings_setnum(FSettings, "synth.gain", 0.5);
        fluid_settings_setint(FSettings, "synth.reverb.active", 0);
        fluid_settings_setint(FSettings, "synth.chorus.active", 0);
        fluid_settings_setint(FSettings, "synth.polyphony", kPolyphony);
        synth = new_fluid_synth(FSettings);
    }
    if (synth && fluid_synth_sfload(synth, path.c_str(), 1) == FLUID_FAILED) {
        delete_fluid_synth(synth);
        synth = nullptr;
    }
    FLoadedSynth = synth;
    FLoadState.store(synth ? Loaded : Failed, std::memory_order_release);
}

void Sequencer::Adopt() {
    if (FSynth || FFailed || !FLoadStarted) return;
    const LoadState state = FLoadState.load(std::memory_order_acquire);
    if (state == Loading) return;
    if (state == Failed) FFailed = true;
    else FSynth = FLoadedSynth;
    for (Piece* piece : FPieces) {
        if (piece->state != Piece::State::Waiting) continue;
        if (FSynth) StartPlayer(*piece);
        else Over(*piece, false);
    }
    UpdateBusy();
}

void Sequencer::Add(Piece& piece) { FPieces.push_back(&piece); }

void Sequencer::Remove(Piece& piece) {
    Stop(piece);
    std::erase(FPieces, &piece);
}

void Sequencer::Start(Piece& piece, std::uint32_t tick) {
    Adopt();
    EndPlayer(piece);
    piece.fromTick = tick;
    piece.startFrame = FFrames;
    piece.state = Piece::State::Waiting;
    if (tick >= piece.endTick) Over(piece, true);
    else if (FSynth) StartPlayer(piece);
    else if (FFailed) Over(piece, false);
    UpdateBusy();
}

std::uint32_t Sequencer::Stop(Piece& piece) {
    const std::uint32_t tick =
        piece.player ? static_cast<std::uint32_t>(std::max(0, fluid_player_get_current_tick(piece.player)))
                     : piece.fromTick;
    const bool sounded = piece.player != nullptr;
    EndPlayer(piece);
    piece.state = Piece::State::Idle;
    if (sounded) {
        fluid_synth_all_sounds_off(FSynth, -1);
        fluid_synth_system_reset(FSynth);
    }
    UpdateBusy();
    return tick;
}

void Sequencer::StartPlayer(Piece& piece) {
    fluid_player_t* player = new_fluid_player(FSynth);
    if (!player || fluid_player_add_mem(player, piece.smf.data(), piece.smf.size()) != FLUID_OK ||
        fluid_player_play(player) != FLUID_OK) {
        if (player) delete_fluid_player(player);
        Over(piece, false);
        return;
    }
    if (piece.fromTick) {
        // The player reads its file only when it first runs, and a seek
        // before that is lost: let it run one block, then silence what the
        // first tick started.
        std::int16_t scratch[2 * 64];
        fluid_synth_write_s16(FSynth, 64, scratch, 0, 2, scratch, 1, 2);
        fluid_player_seek(player, static_cast<int>(piece.fromTick));
        fluid_synth_all_sounds_off(FSynth, -1);
    }
    piece.player = player;
    piece.state = Piece::State::Playing;
}

// Its end is told once its shortest time has passed on the clock (Render).
void Sequencer::Over(Piece& piece, bool played) {
    EndPlayer(piece);
    piece.state = Piece::State::Over;
    piece.played = played;
}

void Sequencer::EndPlayer(Piece& piece) {
    if (!piece.player) return;
    fluid_player_stop(piece.player);
    delete_fluid_player(piece.player);
    piece.player = nullptr;
}

bool Sequencer::Playing() const {
    return std::any_of(FPieces.begin(), FPieces.end(), [](const Piece* p) { return p->Wanted(); });
}

void Sequencer::UpdateBusy() {
    // A piece waiting for the soundfont or for its shortest time keeps the
    // device running, so that the mixer adopts the synthesizer and the
    // clock goes on.
    if (FDevice) FDevice->SetBusy(AudioDevice::Music, Playing());
}

void Sequencer::Render(std::int16_t* stereo, int frames) {
    Adopt();
    // Once nothing plays, what still rings in the synthesizer is not heard:
    // a stop is silent at once.
    if (FSynth && Playing())
        fluid_synth_write_s16(FSynth, frames, stereo, 0, 2, stereo, 1, 2);
    else
        std::memset(stereo, 0, static_cast<std::size_t>(frames) * 2 * sizeof *stereo);
    FFrames += static_cast<std::uint64_t>(frames);
    constexpr std::uint64_t kShortestFrames = std::uint64_t{AudioDevice::kRate} * kShortestPlayMs / 1000;
    for (Piece* piece : FPieces) {
        // A piece ends with its last event; FluidSynth's own end comes only after the release tail.
        if (piece->state == Piece::State::Playing &&
            (fluid_player_get_status(piece->player) == FLUID_PLAYER_DONE ||
             static_cast<std::uint32_t>(std::max(0, fluid_player_get_current_tick(piece->player))) >= piece->endTick))
            Over(*piece, true);
        if (piece->state != Piece::State::Over || FFrames - piece->startFrame < kShortestFrames) continue;
        piece->state = Piece::State::Idle;
        piece->ended(piece->played);
    }
    UpdateBusy();
}

// The audio thread, with the audio lock held.
void Sequencer::Mix(void* data, std::uint8_t* stream, int bytes) {
    static_cast<Sequencer*>(data)->Render(reinterpret_cast<std::int16_t*>(stream), bytes / (2 * AudioDevice::kChannels));
}
