#pragma once
#include <cstdint>

#include "platform/system/object.h"

namespace Classes {

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public System::TObject {
public:
    // Read and Write move at most count bytes and return how many they moved.
    virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
    virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

    std::int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(std::int64_t position) { Seek(position, soBeginning); }
    virtual std::int64_t Size();
    // The base class cannot resize; EStreamError.
    virtual void SetSize(std::int64_t size);

    // Exactly count bytes or EReadError / EStreamError.
    void ReadBuffer(void* buffer, std::int64_t count);
    void WriteBuffer(const void* buffer, std::int64_t count);
    // count 0 copies the whole source from its beginning. Returns the bytes copied.
    std::int64_t CopyFrom(TStream* source, std::int64_t count);
};

}  // namespace Classes
