// The bare SDL program the game's whole-process figures stand beside. Its
// first window (367x255) shows a picture; a left release there opens the
// second (632x453), whose sprite jumps every 600 ms; a release on the sprite
// plays the wave. With --music FILE --soundfont SF the second window also
// loops FILE through SDL_mixer's MIDI player.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/baseline/bare_scene.h"

namespace {

constexpr Uint32 kTickMs = 600;

struct Window {
    SDL_Window* native;
    BareScene scene;

    Window(const char* title, int w, int h)
        : native(SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0)),
          scene(SDL_GetWindowSurface(native)->pixels, SDL_GetWindowSurface(native)->pitch, w, h) {
        scene.Paint();
        SDL_UpdateWindowSurface(native);
    }
    ~Window() { SDL_DestroyWindow(native); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    void Update(const BareScene::Area& area) {
        const SDL_Rect rect{area.x, area.y, area.w, area.h};
        SDL_UpdateWindowSurfaceRects(native, &rect, 1);
    }
};

struct Audio {
    bool open = false;
    Mix_Chunk* wave = nullptr;
    Mix_Music* music = nullptr;
    std::vector<std::int16_t> samples = BareWave();

    Audio(const char* musicFile, const char* soundFont) {
        // Separately from video: without a usable driver only the sound is lost.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 512, nullptr, 0) != 0) return;
        open = true;
        wave = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()), static_cast<Uint32>(samples.size() * 2));
        if (!musicFile) return;
        if (soundFont) Mix_SetSoundFonts(soundFont);
        music = Mix_LoadMUS(musicFile);
        if (!music || Mix_PlayMusic(music, -1) != 0) std::fprintf(stderr, "bare_sdl: music: %s\n", Mix_GetError());
    }
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    ~Audio() {
        if (!open) return;
        Mix_HaltMusic();
        if (music) Mix_FreeMusic(music);
        if (wave) Mix_FreeChunk(wave);
        Mix_CloseAudio();
    }
    void Play() {
        if (wave) Mix_PlayChannel(-1, wave, 0);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const char* musicFile = nullptr;
    const char* soundFont = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--music") == 0) musicFile = argv[i + 1];
        else if (std::strcmp(argv[i], "--soundfont") == 0) soundFont = argv[i + 1];
    }
    // The same choices as the game's backend: plain X11 surfaces, clicks on a fresh window count.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    {
        Window start("Bare start", 367, 255);
        std::unique_ptr<Window> game;
        std::unique_ptr<Audio> audio;
        Uint32 nextTick = 0;
        for (bool running = true; running;) {
            int timeout = -1;
            if (game) {
                const Uint32 now = SDL_GetTicks();
                timeout = SDL_TICKS_PASSED(now, nextTick) ? 0 : static_cast<int>(nextTick - now);
            }
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, timeout)) {
                const Uint32 gameId = game ? SDL_GetWindowID(game->native) : 0;
                if (event.type == SDL_QUIT) {
                    running = false;
                } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    running = false;
                } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    SDL_UpdateWindowSurface(SDL_GetWindowFromID(event.window.windowID));
                } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
                    if (!game && event.button.windowID == SDL_GetWindowID(start.native)) {
                        game = std::make_unique<Window>("Bare game", 632, 453);
                        audio = std::make_unique<Audio>(musicFile, soundFont);
                        nextTick = SDL_GetTicks() + kTickMs;
                    } else if (game && event.button.windowID == gameId) {
                        BareScene::Area changed{};
                        if (game->scene.Shoot(event.button.x, event.button.y, changed)) {
                            game->Update(changed);
                            audio->Play();
                        }
                    }
                }
            }
            if (game && SDL_TICKS_PASSED(SDL_GetTicks(), nextTick)) {
                game->Update(game->scene.Tick());
                nextTick += kTickMs;
            }
        }
    }
    SDL_Quit();
    return 0;
}
