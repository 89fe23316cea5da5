#pragma once
// The message record handed down a control's WndProc -> Dispatch ->
// handler -> DefaultHandler chain. A handler sets Result; DefaultHandler
// fills it from the window system's default processing.
#include "platform/windows/wintypes.h"

struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};
using PMessage = TMessage*;
