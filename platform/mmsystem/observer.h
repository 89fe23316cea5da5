#pragma once
// Lets tests see what the multimedia services were asked. Each call is
// reported on the caller's thread after it has run; unset members cost a
// test of an empty function. The observer belongs to the current window
// system and ends with it; set it while no other thread uses the services.
#include <functional>

#include "platform/mmsystem/mcierror.h"

struct MultimediaObserver {
    std::function<void(const char* command, MCIERROR result)> onCommand;
    std::function<void(const char* sound, UINT flags, BOOL result)> onSound;
};

// Throws System::EOSError when there is no window system.
void SetMultimediaObserver(MultimediaObserver observer);
