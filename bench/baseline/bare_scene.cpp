#include "bench/baseline/bare_scene.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr int kSpriteW = 100;
constexpr int kSpriteH = 77;
constexpr Uint32 kKey = 0x00FF00FF;

SDL_Surface* NewSurface(int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888); }

// An ellipse on the key colour, so the blit leaves the backdrop around it.
SDL_Surface* NewSprite(Uint32 colour) {
    SDL_Surface* sprite = NewSurface(kSpriteW, kSpriteH);
    SDL_FillRect(sprite, nullptr, kKey);
    for (int y = 0; y < kSpriteH; ++y) {
        const double dy = (y - kSpriteH / 2.0) / (kSpriteH / 2.0);
        const int half = static_cast<int>(kSpriteW / 2.0 * std::sqrt(std::max(0.0, 1 - dy * dy)));
        SDL_Rect row{kSpriteW / 2 - half, y, 2 * half, 1};
        SDL_FillRect(sprite, &row, colour);
    }
    SDL_SetColorKey(sprite, SDL_TRUE, kKey);
    return sprite;
}
}  // namespace

struct BareScene::Impl {
    int width, height;
    SDL_Surface* target;
    SDL_Surface* backdrop;
    SDL_Surface* sprite = NewSprite(0x00C08040);
    SDL_Surface* grave = NewSprite(0x00505050);
    SDL_Rect at{1, 1, kSpriteW, kSpriteH};
    std::uint64_t random = 1;

    Impl(void* pixels, int pitch, int w, int h)
        : width(w), height(h), target(SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_RGB888)),
          backdrop(NewSurface(w, h)) {
        auto* backdropPixels = static_cast<Uint32*>(backdrop->pixels);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                backdropPixels[y * backdrop->pitch / 4 + x] = static_cast<Uint32>((x * 255 / w) << 16 | (y * 255 / h) << 8 | 0x60);
    }
    ~Impl() {
        SDL_FreeSurface(grave);
        SDL_FreeSurface(sprite);
        SDL_FreeSurface(backdrop);
        SDL_FreeSurface(target);
    }

    int Next(int range) {
        random = random * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((random >> 33) % static_cast<std::uint64_t>(range));
    }

    Area Jump() {
        SDL_Rect old = at;
        SDL_BlitSurface(backdrop, &old, target, &old);
        at = {Next(width - kSpriteW) + 1, Next(height - kSpriteH) + 1, kSpriteW, kSpriteH};
        SDL_Rect place = at;
        SDL_BlitSurface(sprite, nullptr, target, &place);
        SDL_Rect both;
        SDL_UnionRect(&old, &at, &both);
        return {both.x, both.y, both.w, both.h};
    }
};

BareScene::BareScene(void* pixels, int pitch, int width, int height)
    : FImpl(std::make_unique<Impl>(pixels, pitch, width, height)) {}

BareScene::~BareScene() = default;

void BareScene::Paint() { SDL_BlitSurface(FImpl->backdrop, nullptr, FImpl->target, nullptr); }

BareScene::Area BareScene::Sprite() const { return {FImpl->at.x, FImpl->at.y, FImpl->at.w, FImpl->at.h}; }

BareScene::Area BareScene::Tick() { return FImpl->Jump(); }

bool BareScene::Shoot(int x, int y, Area& changed) {
    const SDL_Rect& at = FImpl->at;
    if (x < at.x || x >= at.x + at.w || y < at.y || y >= at.y + at.h) return false;
    const Uint32 pixel = static_cast<const Uint32*>(FImpl->sprite->pixels)[(y - at.y) * FImpl->sprite->pitch / 4 + (x - at.x)];
    if (pixel == kKey) return false;
    SDL_Rect place = at;
    SDL_BlitSurface(FImpl->grave, nullptr, FImpl->backdrop, &place);
    changed = Tick();
    return true;
}

std::vector<std::int16_t> BareWave() {
    constexpr int kFrames = 44100 * 150 / 1000;
    std::vector<std::int16_t> samples(2 * kFrames);
    for (int i = 0; i < kFrames; ++i) {
        const double t = i / 44100.0;
        const auto value = static_cast<std::int16_t>(12000 * std::exp(-t * 20) * std::sin(2 * std::numbers::pi * 660 * t + 0.5));
        samples[2 * i] = samples[2 * i + 1] = value;
    }
    return samples;
}
