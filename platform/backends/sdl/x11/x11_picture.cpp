/*
 * Shows a window's pixels on an X server through memory shared with it (MIT-SHM). Target hands out
 * an SDL surface lying over the shared image, the caller draws in it, and Send has the server copy
 * rectangles to the window. The server may still be reading after Send returns, so the next Target
 * waits for the request noted in awaited before giving the memory out again. A new size rebuilds
 * image, memory and surface together.
 */
#include "platform/backends/sdl/x11/x11_picture.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/backends/sdl/x11/x11_window.h"

namespace {

// File-wide because an Xlib error handler gets no data of the caller's; Make clears it before
// attaching and reads it after the sync.
bool attachRefused = false;
// The server's number for its note, known once a picture was asked for:
// every X event passes the test, so it is not looked up each time.
int takenNoteType = -1;

int NoteAttachRefused(Display*, XErrorEvent*) {
    attachRefused = true;
    return 0;
}

}  // namespace

// Owns the GC for life and at most one set of segment, image and surface. The display is borrowed
// and must still be open when this is destroyed.
struct X11Picture::Shared {
    Display* display;
    Window window;
    Visual* visual;
    int depth;
    GC gc;
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    bool attached = false;
    SDL_Surface* surface = nullptr;
    unsigned long awaited = 0;   // the request whose picture the server has yet to take; 0 for none

    Shared(const X11Window& x, const XWindowAttributes& attributes)
        : display(x.display), window(x.window), visual(attributes.visual), depth(attributes.depth) {
        XGCValues values{};
        values.graphics_exposures = False;
        gc = XCreateGC(display, window, GCGraphicsExposures, &values);
    }
    ~Shared() {
        Release();
        XFreeGC(display, gc);
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    void Release() {
        // Frees only SDL's header: the pixels belong to the segment, which is let go below.
        SDL_FreeSurface(surface);
        surface = nullptr;
        if (attached) {
            XShmDetach(display, &segment);
            XSync(display, False);   // the server lets go of the memory before we do
            attached = false;
        }
        // An image found here has its memory mapped: Make destroys it itself when mapping fails.
        if (image) {
            shmdt(segment.shmaddr);
            image->data = nullptr;   // not Xlib's to free
            XDestroyImage(image);
            image = nullptr;
        }
        awaited = 0;
    }

    bool Make(int width, int height) {
        Release();
        // With null data Xlib only works out the layout, whose bytes_per_line gives the size to
        // allocate.
        image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &segment,
                                static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (!image) return false;
        // Only 32-bit pixels with masks SDL knows are taken; otherwise shmid becomes -1 and Make
        // fails without allocating.
        const Uint32 format = image->bits_per_pixel != 32
                                  ? static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN)
                                  : SDL_MasksToPixelFormatEnum(32, static_cast<Uint32>(image->red_mask),
                                                               static_cast<Uint32>(image->green_mask),
                                                               static_cast<Uint32>(image->blue_mask), 0);
        segment.shmid = format == SDL_PIXELFORMAT_UNKNOWN
                            ? -1
                            : shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
        // shmat reports failure as -1, not null, so a failed shmget is turned into the same value.
        void* memory = segment.shmid < 0 ? reinterpret_cast<void*>(-1) : shmat(segment.shmid, nullptr, 0);
        if (memory == reinterpret_cast<void*>(-1)) {
            if (segment.shmid >= 0) shmctl(segment.shmid, IPC_RMID, nullptr);
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        segment.shmaddr = image->data = static_cast<char*>(memory);
        segment.readOnly = False;
        // A server on another machine refuses the memory with an error.
        attachRefused = false;
        const XErrorHandler previous = XSetErrorHandler(NoteAttachRefused);
        attached = XShmAttach(display, &segment) != 0;
        // XShmAttach does not wait for the server; a refusal has to arrive while our handler is
        // still set, as Xlib's default one ends the program.
        XSync(display, False);
        XSetErrorHandler(previous);
        attached = attached && !attachRefused;
        shmctl(segment.shmid, IPC_RMID, nullptr);   // freed once both have let go
        // Shares the image's memory and row length, so drawing in the surface needs no copy before
        // Send.
        surface = attached ? SDL_CreateRGBSurfaceWithFormatFrom(image->data, width, height, 32, image->bytes_per_line, format)
                           : nullptr;
        if (!surface) Release();
        return surface != nullptr;
    }
};

// Allocates no shared memory yet; the first Target does, and may still fail.
std::unique_ptr<X11Picture> X11Picture::For(SDL_Window* window) {
    const X11Window x = X11Of(window);
    XWindowAttributes attributes{};
    if (!x.display || !XShmQueryExtension(x.display) || !XGetWindowAttributes(x.display, x.window, &attributes))
        return nullptr;
    takenNoteType = XShmGetEventBase(x.display) + ShmCompletion;
    return std::unique_ptr<X11Picture>(new X11Picture(std::make_unique<Shared>(x, attributes)));
}

SDL_Surface* X11Picture::Target(int width, int height) {
    Shared& s = *FShared;
    // At an unchanged size the surface comes back with its last picture still in it.
    if (!s.surface || s.surface->w != width || s.surface->h != height) return s.Make(width, height) ? s.surface : nullptr;
    // The note has mostly been read by then, while the program slept.
    if (s.awaited && LastKnownRequestProcessed(s.display) < s.awaited) XSync(s.display, False);
    // Processed numbers grow: with awaited 120, a last known 118 forces the sync, 120 or more does
    // not.
    s.awaited = 0;
    return s.surface;
}

// Needs a surface from Target first, as the image is used unchecked. An empty list leaves awaited
// as it was.
void X11Picture::Send(const std::vector<SDL_Rect>& rects) {
    Shared& s = *FShared;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const SDL_Rect& r = rects[i];
        // The server takes them in order: a note for the last says all are taken.
        const bool last = i + 1 == rects.size();
        // NextRequest is the number the put below will get, so it is read just before it.
        if (last) s.awaited = NextRequest(s.display);
        XShmPutImage(s.display, s.window, s.gc, s.image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                     static_cast<unsigned>(r.h), last ? True : False);
    }
    XFlush(s.display);
}

// Matches the notes of all pictures. The event filter can drop them, since Target goes by Xlib's
// count of processed requests; before the first picture the type is -1, which no event has.
bool X11Picture::IsTakenNote(const SDL_SysWMmsg& message) {
    return message.subsystem == SDL_SYSWM_X11 && message.msg.x11.event.type == takenNoteType;
}

X11Picture::X11Picture(std::unique_ptr<Shared> shared) : FShared(std::move(shared)) {}

X11Picture::~X11Picture() = default;
