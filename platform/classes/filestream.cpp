#include "filestream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "exceptions.h"
#include "platform/system/regularfile.h"

namespace Classes {

namespace {
EFOpenError CannotOpen(const System::AnsiString& fileName, const System::AnsiString& why) {
    return EFOpenError("Cannot open file \"" + fileName + "\". " + why);
}
}  // namespace

TFileStream::TFileStream(const System::AnsiString& fileName, unsigned short mode) : FFileName(fileName) {
    if ((mode & 0x0003) != fmOpenRead)
        throw EFOpenError("Cannot open file \"" + fileName + "\": only reading is supported");
    const System::RegularFile file = System::OpenRegularFile(fileName.ToUtf8());
    if (file.fd < 0)
        throw CannotOpen(fileName, file.error ? System::AnsiString::FromUtf8(std::strerror(file.error))
                                              : System::AnsiString("It is not a regular file"));
    FFile = ::fdopen(file.fd, "rb");
    if (!FFile) {
        const int error = errno;
        ::close(file.fd);
        throw CannotOpen(fileName, System::AnsiString::FromUtf8(std::strerror(error)));
    }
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
