#include "app/winmain.h"

#include "forms/MainWindow.h"
#include "forms/gameclasses.h"
#include "platform/forms/application.h"
#include "platform/system/exception.h"

int WinMain(HINSTANCE, HINSTANCE, char*, int) {
    try {
        RegisterGameClasses();
        Application->Initialize();
        Application->SetTitle("Der Flitzquast");
        Application->CreateForm(&MainWnd);
        Application->Run();
    } catch (System::Exception& exception) {
        Application->ShowException(&exception);
        // Shown, and still a failure for whoever started the program.
        return 1;
    }
    return 0;
}
