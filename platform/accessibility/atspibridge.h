#pragma once
// The program on the desktop's accessibility bus (AT-SPI), for screen
// readers. It asks the session whether one is wanted and connects only
// then, following the answer as it changes; until then it costs a socket
// that nothing is sent on. All its D-Bus work runs on the program's thread
// between messages; a thread of its own only waits on the sockets.
#include <memory>

class TApplication;

class TAccessibilityBridge {
public:
    virtual ~TAccessibilityBridge() = default;
};

// Null when there is no session bus to ask.
std::unique_ptr<TAccessibilityBridge> StartAccessibilityBridge(TApplication& application);
