#include "platform/mmsystem/observer.h"

#include <utility>

#include "platform/windows/windowsystemobject.h"

void SetMultimediaObserver(MultimediaObserver observer) { CurrentTable<MultimediaObserver>() = std::move(observer); }
