#pragma once
#include "platform/system/object.h"

namespace Classes {

class TClassInfo;

class TPersistent : public System::TObject {
public:
    static const TClassInfo& ClassInfo();
};

}  // namespace Classes
