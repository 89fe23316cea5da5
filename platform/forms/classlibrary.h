#pragma once
// The window system with the class library on it, as a program or a test
// makes it at its start: the standard classes are registered, the
// application object and the screen made. When it ends, the application's
// forms go first, then everything the window system holds, the class
// library's tables with it, so the next one starts from nothing.
#include <memory>

#include "platform/windows/windowsystemobject.h"

class TApplication;
class TScreen;

class TClassLibrary {
public:
    explicit TClassLibrary(std::unique_ptr<Backend> backend);
    ~TClassLibrary();
    TClassLibrary(const TClassLibrary&) = delete;
    TClassLibrary& operator=(const TClassLibrary&) = delete;

private:
    WindowSystem FWindows;
    std::unique_ptr<TApplication> FApplication;
    std::unique_ptr<TScreen> FScreen;
};
