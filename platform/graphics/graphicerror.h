#pragma once
#include "platform/system/exception.h"

// A picture that cannot be read: a damaged or unsupported file.
class EInvalidGraphic : public System::Exception {
public:
    using System::Exception::Exception;
};
