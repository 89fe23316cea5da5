#pragma once
// A thread that only waits: on the buses' sockets, until one can be read
// (or written, when asked), then calls wake once and waits to be given the
// sockets again. Reading and answering stay on the program's own thread.
#include <poll.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TSocketWatcher {
public:
    // wake runs on the watcher's thread.
    explicit TSocketWatcher(std::function<void()> wake);
    ~TSocketWatcher();
    TSocketWatcher(const TSocketWatcher&) = delete;
    TSocketWatcher& operator=(const TSocketWatcher&) = delete;

    // From the program's thread: watch these next, from now on.
    void Watch(std::vector<pollfd> sockets);

private:
    void Run();
    void Interrupt();

    std::function<void()> FWake;
    std::mutex FLock;
    std::condition_variable FArmed;
    std::vector<pollfd> FSockets;   // under FLock
    bool FWatching = false;         // under FLock
    bool FStop = false;             // under FLock
    int FInterrupt = -1;            // an eventfd that ends a poll early
    std::thread FThread;
};
