#pragma once
// Compatibility: EClassNotFound derives from EReadError, so that one handler
// catches every failure of reading a form description.
#include "platform/system/exception.h"

namespace Classes {

class EStreamError : public System::Exception {
public:
    using Exception::Exception;
};

class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EClassNotFound : public EReadError {
public:
    using EReadError::EReadError;
};

class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EComponentError : public System::Exception {
public:
    using Exception::Exception;
};

class EResNotFound : public System::Exception {
public:
    using Exception::Exception;
};

}  // namespace Classes
