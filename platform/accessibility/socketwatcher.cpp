#include "platform/accessibility/socketwatcher.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/system/exception.h"

TSocketWatcher::TSocketWatcher(std::function<void()> wake) : FWake(std::move(wake)) {
    FInterrupt = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (FInterrupt < 0) throw System::EOSError("Cannot make an event descriptor");
    FThread = std::thread([this] { Run(); });
}

TSocketWatcher::~TSocketWatcher() {
    {
        std::lock_guard lock(FLock);
        FStop = true;
    }
    FArmed.notify_one();
    Interrupt();
    FThread.join();
    close(FInterrupt);
}

void TSocketWatcher::Interrupt() {
    const std::uint64_t one = 1;
    // A full counter already interrupts; nothing else can fail here.
    [[maybe_unused]] const ssize_t written = write(FInterrupt, &one, sizeof one);
}

void TSocketWatcher::Watch(std::vector<pollfd> sockets) {
    {
        std::lock_guard lock(FLock);
        FSockets = std::move(sockets);
        FWatching = true;
    }
    FArmed.notify_one();
    Interrupt();
}

void TSocketWatcher::Run() {
    std::vector<pollfd> polled;
    for (;;) {
        {
            std::unique_lock lock(FLock);
            FArmed.wait(lock, [this] { return FStop || FWatching; });
            if (FStop) return;
            polled = FSockets;
        }
        polled.push_back(pollfd{FInterrupt, POLLIN, 0});
        const int ready = poll(polled.data(), polled.size(), -1);
        if (ready < 0 && errno != EINTR) return;
        if (polled.back().revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t read = ::read(FInterrupt, &count, sizeof count);
        }
        polled.pop_back();
        bool anyReady = false;
        for (const pollfd& socket : polled) anyReady = anyReady || socket.revents != 0;
        if (!anyReady) continue;   // interrupted: take the new sockets
        {
            std::lock_guard lock(FLock);
            if (FStop) return;
            FWatching = false;
        }
        FWake();
    }
}
