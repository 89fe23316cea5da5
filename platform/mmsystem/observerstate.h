#pragma once
#include "platform/mmsystem/observer.h"

extern MultimediaObserver gMultimediaObserver;
