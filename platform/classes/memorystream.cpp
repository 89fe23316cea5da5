#include "memorystream.h"

#include <algorithm>
#include <cstring>

#include "exceptions.h"
#include "filestream.h"

namespace Classes {

void TCustomMemoryStream::SetPointer(void* memory, std::int64_t size) {
    FMemory = memory;
    FSize = size;
}

std::int64_t TCustomMemoryStream::Read(void* buffer, std::int64_t count) {
    if (count <= 0 || FPosition >= FSize) return 0;
    const std::int64_t n = std::min(count, FSize - FPosition);
    std::memcpy(buffer, static_cast<const unsigned char*>(FMemory) + FPosition, static_cast<std::size_t>(n));
    FPosition += n;
    return n;
}

std::int64_t TCustomMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    const std::int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? FPosition : FSize;
    // Past the end is allowed, as in the classic library; a write there fills the gap.
    FPosition = std::max<std::int64_t>(0, base + offset);
    return FPosition;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
    if (count <= 0) return 0;
    const std::int64_t position = Position();
    const std::int64_t end = position + count;
    if (end > Size()) SetSize(end);
    std::memcpy(FData.data() + position, buffer, static_cast<std::size_t>(count));
    Seek(end, soBeginning);
    return count;
}

void TMemoryStream::SetSize(std::int64_t size) {
    if (size < 0) throw EStreamError("Stream size cannot be negative");
    const std::int64_t position = Position();
    FData.resize(static_cast<std::size_t>(size) + kZeroTail);
    std::fill(FData.begin() + size, FData.end(), 0);
    SetPointer(FData.data(), size);
    if (position > size) Seek(0, soEnd);
}

void TMemoryStream::Clear() {
    SetSize(0);
    Seek(0, soBeginning);
}

void TMemoryStream::LoadFromStream(TStream* stream) {
    stream->SetPosition(0);
    const std::int64_t size = stream->Size();
    SetSize(size);
    stream->ReadBuffer(FData.data(), size);
    Seek(0, soBeginning);
}

void TMemoryStream::LoadFromFile(const System::AnsiString& fileName) {
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

}  // namespace Classes
