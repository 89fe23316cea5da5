#include "forms/gameclasses.h"

#include "components/sound.h"
#include "forms/GameWindow.h"
#include "forms/MainWindow.h"
#include "forms/Sieger.h"
#include "platform/classes/classregistry.h"

void RegisterGameClasses() {
    Classes::RegisterClass<TMainWnd>();
    Classes::RegisterClass<TGameWnd>();
    Classes::RegisterClass<TSiegerWnd>();
    Classes::RegisterClass<TWavePlay>();
}
