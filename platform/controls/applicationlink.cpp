#include "platform/controls/applicationlink.h"

namespace {
TApplicationLink* Link = nullptr;
}

TApplicationLink* ApplicationLink() { return Link; }
void SetApplicationLink(TApplicationLink* link) { Link = link; }
