#pragma once
#include <cstddef>
#include <vector>

#include "stream.h"

namespace Classes {

// Reading and seeking over contiguous bytes held elsewhere.
class TCustomMemoryStream : public TStream {
public:
    // Null when the stream is empty.
    void* Memory() const { return FSize > 0 ? FMemory : nullptr; }

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return FSize; }

protected:
    void SetPointer(void* memory, std::int64_t size);

private:
    void* FMemory = nullptr;
    std::int64_t FSize = 0;
    std::int64_t FPosition = 0;
};

class TMemoryStream : public TCustomMemoryStream {
public:
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    void SetSize(std::int64_t size) override;
    void Clear();

    // Replaces the content with the whole of stream; the position becomes 0.
    void LoadFromStream(TStream* stream);
    void LoadFromFile(const System::AnsiString& fileName);

    // Like the classic stream's memory, which comes in larger blocks, ours
    // runs past the size: zeros, so that whoever reads a header of eight
    // bytes (a RIFF image's) from a shorter content reads nothing beyond.
    static constexpr std::size_t kZeroTail = 8;

private:
    std::vector<unsigned char> FData;
};

}  // namespace Classes
