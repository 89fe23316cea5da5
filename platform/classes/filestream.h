#pragma once
// Compatibility: only reading is supported; any other mode raises EFOpenError.
#include <cstdio>

#include "stream.h"

namespace Classes {

inline constexpr unsigned short fmOpenRead = 0x0000;
inline constexpr unsigned short fmShareDenyWrite = 0x0020;

class TFileStream : public TStream {
public:
    // A relative name is taken from the current directory. EFOpenError names
    // the file; anything but a regular file (a FIFO, a device, a folder) is one.
    TFileStream(const System::AnsiString& fileName, unsigned short mode);
    ~TFileStream() override;

    std::int64_t Read(void* buffer, std::int64_t count) override;
    // EStreamError: the stream is read-only.
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;

    const System::AnsiString& FileName() const { return FFileName; }

private:
    System::AnsiString FFileName;
    std::FILE* FFile = nullptr;
};

}  // namespace Classes
