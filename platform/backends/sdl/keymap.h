#pragma once
// SDL key codes to Windows virtual keys.
#include <cstdint>

// 0 for keys the program has no virtual key for.
int VirtualKeyFromSdl(std::int32_t sdlKeycode);
