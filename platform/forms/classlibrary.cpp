/*
 * Starts the window system, then the classes, application and screen; the destructor ends the
 * objects in reverse order, and FWindows, declared first, goes last.
 */
#include "platform/forms/classlibrary.h"

#include "platform/controls/standardclasses.h"
#include "platform/forms/application.h"
#include "platform/forms/screen.h"

TClassLibrary::TClassLibrary(std::unique_ptr<Backend> backend) : FWindows(std::move(backend)) {
    RegisterStandardClasses();
    FApplication = std::make_unique<TApplication>();
    FScreen = std::make_unique<TScreen>();
    Application = FApplication.get();
    Screen = FScreen.get();
}

TClassLibrary::~TClassLibrary() {
    // Both globals are null while the objects and their forms are destroyed.
    Screen = nullptr;
    Application = nullptr;
    FScreen.reset();
    FApplication.reset();
}
