#include "platform/backends/sdl/wayland/wayland_support.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client.h>

#include <cstdint>

namespace {

bool WaylandOf(SDL_Window* window, SDL_SysWMinfo* info) {
    SDL_VERSION(&info->version);
    return SDL_GetWindowWMInfo(window, info) && info->subsystem == SDL_SYSWM_WAYLAND && info->info.wl.surface;
}

}  // namespace

void CommitWaylandWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!WaylandOf(window, &info)) return;
    wl_surface_commit(info.info.wl.surface);
    wl_display_flush(info.info.wl.display);
}

void ForgetWaylandOwner(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!WaylandOf(window, &info) || !info.info.wl.xdg_toplevel) return;
    // xdg_toplevel.set_parent(null), request 1 of xdg-shell; SDL 2 takes no null owner.
    constexpr std::uint32_t kSetParent = 1;
    auto* toplevel = reinterpret_cast<wl_proxy*>(info.info.wl.xdg_toplevel);
    wl_proxy_marshal_flags(toplevel, kSetParent, nullptr, wl_proxy_get_version(toplevel), 0, nullptr);
    wl_display_flush(info.info.wl.display);
}
