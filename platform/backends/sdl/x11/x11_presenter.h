#pragma once
// Pictures in memory shared with the X server, where it shares some, and
// the compositing window manager told when the first one after a map is whole.
#include <memory>

#include "platform/backends/sdl/presenter.h"
#include "platform/backends/sdl/x11/x11_frame_counter.h"
#include "platform/backends/sdl/x11/x11_picture.h"

class X11Presenter final : public Presenter {
public:
    explicit X11Presenter(SDL_Window* window);

    void BeforeMap() override;
    SDL_Surface* Target() override;
    void Send(const std::vector<SDL_Rect>& rects) override;
    void Sent() override;

private:
    std::unique_ptr<X11FrameCounter> FFrameCounter;
    std::unique_ptr<X11Picture> FPicture;
    bool FPictureAsked = false;
};
