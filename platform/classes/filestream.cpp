#include "filestream.h"

#include <cerrno>
#include <cstring>

#include "exceptions.h"

namespace Classes {

TFileStream::TFileStream(const System::AnsiString& fileName, unsigned short mode) : FFileName(fileName) {
    if ((mode & 0x0003) != fmOpenRead)
        throw EFOpenError("Cannot open file \"" + fileName + "\": only reading is supported");
    FFile = std::fopen(fileName.ToUtf8().c_str(), "rb");
    if (!FFile)
        throw EFOpenError("Cannot open file \"" + fileName + "\". " +
                          System::AnsiString::FromUtf8(std::strerror(errno)));
}

TFileStream::~TFileStream() { std::fclose(FFile); }

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
    if (count <= 0) return 0;
    return static_cast<std::int64_t>(std::fread(buffer, 1, static_cast<std::size_t>(count), FFile));
}

std::int64_t TFileStream::Write(const void*, std::int64_t) {
    throw EStreamError("Stream write error: \"" + FFileName + "\" is open for reading");
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    const int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
    if (std::fseek(FFile, static_cast<long>(offset), whence) != 0)
        throw EStreamError("Cannot seek in \"" + FFileName + "\"");
    return static_cast<std::int64_t>(std::ftell(FFile));
}

}  // namespace Classes
