#include "platform/backends/sdl/wayland_support.h"

#include <SDL.h>

#ifdef FLITZ_HAVE_WAYLAND
#include <SDL_syswm.h>
#include <wayland-client.h>

#include <cstdint>
#endif

bool OnWayland() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcmp(driver, "wayland") == 0;
}

#ifdef FLITZ_HAVE_WAYLAND
namespace {

bool WaylandOf(SDL_Window* window, SDL_SysWMinfo* info) {
    SDL_VERSION(&info->version);
    return SDL_GetWindowWMInfo(window, info) && info->subsystem == SDL_SYSWM_WAYLAND && info->info.wl.surface;
}

}  // namespace
#endif

void CommitWaylandWindow([[maybe_unused]] SDL_Window* window) {
#ifdef FLITZ_HAVE_WAYLAND
    SDL_SysWMinfo info;
    if (!WaylandOf(window, &info)) return;
    wl_surface_commit(info.info.wl.surface);
    wl_display_flush(info.info.wl.display);
#endif
}

void ForgetWaylandOwner([[maybe_unused]] SDL_Window* window) {
#ifdef FLITZ_HAVE_WAYLAND
    SDL_SysWMinfo info;
    if (!WaylandOf(window, &info) || !info.info.wl.xdg_toplevel) return;
    // xdg_toplevel.set_parent(null), request 1 of xdg-shell; SDL 2 takes no null owner.
    constexpr std::uint32_t kSetParent = 1;
    auto* toplevel = reinterpret_cast<wl_proxy*>(info.info.wl.xdg_toplevel);
    wl_proxy_marshal_flags(toplevel, kSetParent, nullptr, wl_proxy_get_version(toplevel), 0, nullptr);
    wl_display_flush(info.info.wl.display);
#endif
}
