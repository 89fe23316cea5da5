#pragma once
#include "platform/windows/wintypes.h"

// The program entry; its arguments are not read. Returns 0 at a normal end,
// 1 after it has shown an exception that reached it.
int WinMain(HINSTANCE Instance, HINSTANCE PrevInstance, char* CmdLine, int CmdShow);
