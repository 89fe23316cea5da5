#include "app/winmain.h"

#include <cstdio>

#include "forms/MainWindow.h"
#include "forms/gameclasses.h"
#include "platform/forms/application.h"
#include "platform/system/exception.h"

const char* ExceptionReason(const std::exception_ptr& error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return System::MessageOf(exception);
    } catch (...) {
        return "Unknown exception";
    }
}

int WinMain(HINSTANCE, HINSTANCE, char*, int) {
    try {
        RegisterGameClasses();
        Application->Initialize();
        Application->SetTitle("Der Flitzquast");
        Application->CreateForm(&MainWnd);
        Application->Run();
    } catch (...) {
        // Shown, and still a failure for whoever started the program. When
        // the box cannot be shown either (memory has run out), one line says why.
        const std::exception_ptr error = std::current_exception();
        try {
            const System::Exception shown(ExceptionReason(error));
            Application->ShowException(&shown);
        } catch (...) {
            std::fprintf(stderr, "Der Flitzquast: %s\n", ExceptionReason(error));
        }
        return 1;
    }
    return 0;
}
