#include "platform/mmsystem/observerstate.h"

#include <utility>

MultimediaObserver gMultimediaObserver;

void SetMultimediaObserver(MultimediaObserver observer) { gMultimediaObserver = std::move(observer); }
