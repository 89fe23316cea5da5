#pragma once
// Module resources: typed and named, both looked up without regard to
// letter case. The resource compiler (tools/rescomp) writes a table for a
// program that registers itself with its module before main runs.
#include <cstddef>
#include <span>

#include "wintypes.h"

// Type names; user-defined types such as "WAVEFILE" are plain strings too.
inline constexpr const char* RT_CURSOR = "CURSOR";
inline constexpr const char* RT_BITMAP = "BITMAP";   // a DIB: the .bmp file without its 14-byte file header
inline constexpr const char* RT_ICON = "ICON";       // a whole .ico file
inline constexpr const char* RT_RCDATA = "RCDATA";

struct ResourceEntry {
    const char* type;
    const char* name;
    const unsigned char* data;
    std::size_t size;
};

extern HINSTANCE HInstance;   // the program's own module

void RegisterModuleResources(HINSTANCE module, std::span<const ResourceEntry> entries);
// Empty span with found false when the module has no such resource.
struct ResourceData {
    bool found = false;
    std::span<const unsigned char> bytes;
};
ResourceData FindModuleResource(HINSTANCE module, const char* type, const char* name);
