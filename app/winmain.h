#pragma once
#include "platform/windows/wintypes.h"

// The program entry; its arguments are not read. Always returns 0.
int WinMain(HINSTANCE Instance, HINSTANCE PrevInstance, char* CmdLine, int CmdShow);
