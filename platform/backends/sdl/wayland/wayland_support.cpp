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

void SetWaylandParent(SDL_Window* window, SDL_Window* parent) {
    SDL_SysWMinfo info;
    if (!WaylandOf(window, &info) || !info.info.wl.xdg_toplevel) return;
    wl_proxy* parentToplevel = nullptr;
    if (SDL_SysWMinfo parentInfo; parent && WaylandOf(parent, &parentInfo))
        parentToplevel = reinterpret_cast<wl_proxy*>(parentInfo.info.wl.xdg_toplevel);
    // Request 1 of xdg-shell's xdg_toplevel.
    constexpr std::uint32_t kSetParent = 1;
    auto* toplevel = reinterpret_cast<wl_proxy*>(info.info.wl.xdg_toplevel);
    wl_proxy_marshal_flags(toplevel, kSetParent, nullptr, wl_proxy_get_version(toplevel), 0, parentToplevel);
    wl_display_flush(info.info.wl.display);
}
