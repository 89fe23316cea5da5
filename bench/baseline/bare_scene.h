#pragma once
// What a bare SDL game draws and plays: a backdrop, a 100x77 sprite that
// jumps on every tick, a grave where it was hit, and one short wave. Drawing
// goes into a 32-bit XRGB buffer (a window surface or memory) that outlives
// the scene, with SDL's own blits: the least any SDL game pays for the picture.
#include <cstdint>
#include <memory>
#include <vector>

class BareScene {
public:
    struct Area {
        int x, y, w, h;
    };

    BareScene(void* pixels, int pitch, int width, int height);
    ~BareScene();

    void Paint();
    Area Sprite() const;
    // Restores the sprite's old place, jumps and draws it; returns what changed.
    Area Tick();
    // A release at (x, y): on the sprite, a grave joins the backdrop and the sprite jumps.
    bool Shoot(int x, int y, Area& changed);

private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};

// 150 ms of a decaying tone, S16 stereo at 44.1 kHz, non-silent from its first frame.
std::vector<std::int16_t> BareWave();
