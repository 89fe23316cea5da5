/*
 * Sends the Wayland compositor requests for SDL's windows straight through libwayland, and finds
 * out on a short connection of its own who is to draw window frames. The window functions take
 * surface, toplevel and display from SDL's window info and return early where there are none. The
 * question needs protocol tables, written by hand below: it binds the globals the registry
 * announces, builds a toplevel that is never mapped, and reads the mode from the decoration's
 * configure event. No state outlives a call.
 */
#include "platform/backends/sdl/wayland/wayland_support.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

bool WaylandOf(SDL_Window* window, SDL_SysWMinfo* info) {
    // SDL reads the version to know which layout of the struct it may fill, so it has to be set
    // before the call.
    SDL_VERSION(&info->version);
    return SDL_GetWindowWMInfo(window, info) && info->subsystem == SDL_SYSWM_WAYLAND && info->info.wl.surface;
}

}  // namespace

void CommitWaylandWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!WaylandOf(window, &info)) return;
    // No buffer is attached, so the picture stays; only pending state takes effect. The flush
    // matters because libwayland merely queues requests.
    wl_surface_commit(info.info.wl.surface);
    wl_display_flush(info.info.wl.display);
}

void UnmapWaylandWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!WaylandOf(window, &info) || !info.info.wl.xdg_toplevel) return;
    // A null buffer takes effect with the commit and unmaps the surface. The roundtrip then blocks
    // until the compositor has handled both; listeners on the default queue may run meanwhile.
    wl_surface_attach(info.info.wl.surface, nullptr, 0, 0);
    wl_surface_commit(info.info.wl.surface);
    wl_display_roundtrip(info.info.wl.display);
}

void SetWaylandParent(SDL_Window* window, SDL_Window* parent) {
    SDL_SysWMinfo info;
    if (!WaylandOf(window, &info) || !info.info.wl.xdg_toplevel) return;
    // Stays null for no parent, or one without a toplevel; set_parent with null clears the old
    // parent.
    wl_proxy* parentToplevel = nullptr;
    if (SDL_SysWMinfo parentInfo; parent && WaylandOf(parent, &parentInfo))
        parentToplevel = reinterpret_cast<wl_proxy*>(parentInfo.info.wl.xdg_toplevel);
    // Request 1 of xdg-shell's xdg_toplevel.
    constexpr std::uint32_t kSetParent = 1;
    auto* toplevel = reinterpret_cast<wl_proxy*>(info.info.wl.xdg_toplevel);
    wl_proxy_marshal_flags(toplevel, kSetParent, nullptr, wl_proxy_get_version(toplevel), 0, parentToplevel);
    wl_display_flush(info.info.wl.display);
}

namespace {

// The few xdg-shell and xdg-decoration messages the question below needs,
// written out here: older releases' wayland-protocols lack some of the
// descriptions, and nothing else of them is used. Each table lists the
// messages in the protocol's order, up to the last one used.
const wl_message kDestroy{"destroy", "", nullptr};
// One slot for each argument of a message, null where no interface is described. The longest
// signature using it, "iia", needs three.
const wl_interface* kNoTypes[4] = {nullptr, nullptr, nullptr, nullptr};

// Declared ahead because tables and interfaces point at each other: xdg_surface is named by a
// request of xdg_wm_base, whose table comes first.
extern const wl_interface kXdgSurface, kXdgToplevel, kToplevelDecoration;
const wl_interface* kSurfaceOfRole[2] = {&kXdgSurface, &wl_surface_interface};
const wl_interface* kToplevelOfSurface[1] = {&kXdgToplevel};
const wl_interface* kDecorationOfToplevel[2] = {&kToplevelDecoration, &kXdgToplevel};

// A request's place is its opcode: create_positioner is never sent, but without it get_xdg_surface
// would not be number 2 nor pong number 3.
const wl_message kWmBaseRequests[] = {kDestroy, {"create_positioner", "n", kNoTypes},
                                      {"get_xdg_surface", "no", kSurfaceOfRole}, {"pong", "u", kNoTypes}};
const wl_message kWmBaseEvents[] = {{"ping", "u", kNoTypes}};
// Name, version, then each count before its table; a count has to match its table's length.
const wl_interface kXdgWmBase{"xdg_wm_base", 1, 4, kWmBaseRequests, 1, kWmBaseEvents};

const wl_message kXdgSurfaceRequests[] = {kDestroy, {"get_toplevel", "n", kToplevelOfSurface}};
const wl_message kXdgSurfaceEvents[] = {{"configure", "u", kNoTypes}};
const wl_interface kXdgSurface{"xdg_surface", 1, 2, kXdgSurfaceRequests, 1, kXdgSurfaceEvents};

const wl_message kXdgToplevelRequests[] = {kDestroy};
// No listener is set for these, so libwayland drops them, but it must know their signatures to
// read them off the connection.
const wl_message kXdgToplevelEvents[] = {{"configure", "iia", kNoTypes}, {"close", "", kNoTypes}};
const wl_interface kXdgToplevel{"xdg_toplevel", 1, 1, kXdgToplevelRequests, 2, kXdgToplevelEvents};

const wl_message kDecorationManagerRequests[] = {kDestroy, {"get_toplevel_decoration", "no", kDecorationOfToplevel}};
const wl_interface kDecorationManager{"zxdg_decoration_manager_v1", 1, 2, kDecorationManagerRequests, 0, nullptr};

const wl_message kToplevelDecorationRequests[] = {kDestroy};
const wl_message kToplevelDecorationEvents[] = {{"configure", "u", kNoTypes}};
const wl_interface kToplevelDecoration{"zxdg_toplevel_decoration_v1", 1, 1, kToplevelDecorationRequests, 1,
                                       kToplevelDecorationEvents};

// Opcodes, that is, places in the request tables above, counted from 0.
constexpr std::uint32_t kGetXdgSurface = 2, kPong = 3, kGetToplevel = 1, kGetToplevelDecoration = 1;
constexpr std::uint32_t kClientSide = 1;

// The registry's numbers for the globals; 0 means not announced.
struct Globals {
    std::uint32_t compositor = 0, wmBase = 0, decorations = 0;
};

void Announced(void* data, wl_registry*, std::uint32_t name, const char* interface, std::uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) globals->compositor = name;
    if (std::strcmp(interface, kXdgWmBase.name) == 0) globals->wmBase = name;
    if (std::strcmp(interface, kDecorationManager.name) == 0) globals->decorations = name;
}
// Does nothing, but the listener needs an entry for each event: a null one would be called if a
// global went away.
void Withdrawn(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener{Announced, Withdrawn};

// A listener of an interface whose one event carries a number.
struct NumberListener {
    void (*event)(void* data, wl_proxy* proxy, std::uint32_t number);
};
// libwayland takes a listener as an array of function pointers, one for each event; a struct of a
// single pointer has that layout. Fits only interfaces with one event of signature "u".
void Listen(wl_proxy* proxy, const NumberListener& listener, void* data) {
    wl_proxy_add_listener(proxy, reinterpret_cast<void (**)(void)>(const_cast<NumberListener*>(&listener)), data);
}
// The serial has to go back unchanged for the compositor to match the answer to its ping.
void Pinged(void*, wl_proxy* wmBase, std::uint32_t serial) {
    wl_proxy_marshal_flags(wmBase, kPong, nullptr, 1, 0, serial);
}
void DecorationConfigured(void* data, wl_proxy*, std::uint32_t mode) { *static_cast<std::uint32_t*>(data) = mode; }
const NumberListener kPingListener{Pinged};
const NumberListener kDecorationListener{DecorationConfigured};

// Version 1 matches the tables above; a higher one could bring events they do not describe.
wl_proxy* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface) {
    return static_cast<wl_proxy*>(wl_registry_bind(registry, name, interface, 1));
}

}  // namespace

bool WaylandFramesOnlyByClients() {
    // Not where SDL is told to use another driver, nor where libwayland would
    // complain that there is no display to look for.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // The variable may hold a list: "x11,wayland" goes on, "x11" ends here.
    if (driver && !std::strstr(driver, "wayland")) return false;
    if (!std::getenv("WAYLAND_DISPLAY") || !std::getenv("XDG_RUNTIME_DIR")) return false;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return false;
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    // The registry's announcements arrive before the roundtrip's own answer, so globals is
    // complete afterwards.
    wl_display_roundtrip(display);
    std::uint32_t mode = 0;
    if (globals.compositor && globals.wmBase && globals.decorations) {
        wl_proxy* compositor = Bind(registry, globals.compositor, &wl_compositor_interface);
        wl_proxy* wmBase = Bind(registry, globals.wmBase, &kXdgWmBase);
        wl_proxy* manager = Bind(registry, globals.decorations, &kDecorationManager);
        Listen(wmBase, kPingListener, nullptr);
        wl_surface* surface = wl_compositor_create_surface(reinterpret_cast<wl_compositor*>(compositor));
        // The nullptr before surface stands for the new object's id, the "n" of the signature
        // "no"; libwayland fills it in.
        wl_proxy* role = wl_proxy_marshal_flags(wmBase, kGetXdgSurface, &kXdgSurface, 1, 0, nullptr, surface);
        wl_proxy* toplevel = wl_proxy_marshal_flags(role, kGetToplevel, &kXdgToplevel, 1, 0, nullptr);
        wl_proxy* decoration =
            wl_proxy_marshal_flags(manager, kGetToplevelDecoration, &kToplevelDecoration, 1, 0, nullptr, toplevel);
        // Set before anything is dispatched: an event for a proxy without a listener would be lost
        // and mode would stay 0.
        Listen(decoration, kDecorationListener, &mode);
        // Never mapped (no picture): the compositor answers the first commit
        // with the frame it would give.
        wl_surface_commit(surface);
        // The first roundtrip brings what the compositor sends while handling the commit, the
        // second what it sends a little later. With no answer by then, mode stays 0.
        wl_display_roundtrip(display);
        wl_display_roundtrip(display);
        // The role objects go from the innermost out, each before the one it was made from, and
        // all before the surface, as the protocols demand. Request 0 is destroy in each table; the
        // flag frees the proxy too.
        for (wl_proxy* proxy : {decoration, toplevel, role})
            wl_proxy_marshal_flags(proxy, 0, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
        wl_surface_destroy(surface);
        wl_proxy_marshal_flags(manager, 0, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
        wl_proxy_marshal_flags(wmBase, 0, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
        // wl_compositor has no destroy request at version 1, so only the proxy on our side is
        // freed.
        wl_proxy_destroy(compositor);
        wl_display_roundtrip(display);
    }
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    // 0, for no answer or a missing global, counts as false, like any mode but client-side.
    return mode == kClientSide;
}
