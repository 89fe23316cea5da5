#pragma once
// Compatibility: the root of the class hierarchy. Dispatch takes a message
// record whose first member is the message number; the base class only
// passes it on to DefaultHandler, and classes that route messages by number
// override Dispatch.
#include "ansistring.h"

namespace System {

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    virtual void Dispatch(void* message);
    virtual void DefaultHandler(void* message);

    // The most derived class's name without namespaces, e.g. "TForm1".
    AnsiString ClassName() const;
};

}  // namespace System
