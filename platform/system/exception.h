#pragma once
// Compatibility: the class library's exception base. It derives from
// std::exception so that what() carries the message for code that only
// knows the standard library.
#include <exception>
#include <new>

#include "ansistring.h"

namespace System {

class Exception : public std::exception {
public:
    explicit Exception(AnsiString message) : FMessage(std::move(message)) {}
    const AnsiString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    AnsiString FMessage;
};

// Raised when the program asks for something the system cannot give
// (a missing resource, no window handle, no timer).
class EOSError : public Exception {
public:
    using Exception::Exception;
};

// The text an error box gives for whatever standard exception reached it.
inline const char* MessageOf(const std::exception& e) noexcept {
    return dynamic_cast<const std::bad_alloc*>(&e) ? "Out of memory" : e.what();
}

}  // namespace System
