#pragma once
#include <exception>

#include "platform/windows/wintypes.h"

// The program entry; its arguments are not read. Returns 0 at a normal end,
// 1 after it has shown an exception that reached it, whatever was thrown.
int WinMain(HINSTANCE Instance, HINSTANCE PrevInstance, char* CmdLine, int CmdShow);

// An exception's message as the error box shows it.
const char* ExceptionReason(const std::exception_ptr& error) noexcept;
