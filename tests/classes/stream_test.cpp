#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/classes/exceptions.h"
#include "platform/classes/filestream.h"
#include "platform/classes/memorystream.h"
#include "platform/classes/resourcestream.h"
#include "platform/windows/resources.h"

namespace {

using Classes::TMemoryStream;

TEST(MemoryStream, WritesReadsSeeksAndGrows) {
    TMemoryStream stream;
    EXPECT_EQ(stream.Memory(), nullptr);
    stream.WriteBuffer("abcdef", 6);
    EXPECT_EQ(stream.Position(), 6);
    EXPECT_EQ(stream.Size(), 6);
    ASSERT_NE(stream.Memory(), nullptr);
    EXPECT_EQ(std::memcmp(stream.Memory(), "abcdef", 6), 0);

    stream.Seek(-2, Classes::soEnd);
    char two[2];
    stream.ReadBuffer(two, 2);
    EXPECT_EQ(std::string(two, 2), "ef");
    EXPECT_EQ(stream.Read(two, 2), 0);   // at the end

    stream.SetPosition(8);                // past the end: a write fills the gap with zeros
    stream.WriteBuffer("x", 1);
    EXPECT_EQ(stream.Size(), 9);
    EXPECT_EQ(std::memcmp(stream.Memory(), "abcdef\0\0x", 9), 0);

    stream.SetSize(3);
    EXPECT_EQ(stream.Position(), 3);     // clamped with the size
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Memory(), nullptr);
}

// Past the size, however it was reached, the memory holds zeros: a reader of
// a header longer than the content finds no leftovers and no end of memory.
TEST(MemoryStream, TheMemoryRunsOnInZerosPastTheSize) {
    const struct {
        const char* name;
        std::int64_t written;
        std::int64_t size;
    } cases[] = {{"grown by writing", 3, 3}, {"shrunk after writing", 10, 2}, {"one byte", 1, 1}};
    for (const auto& c : cases) {
        TMemoryStream stream;
        stream.WriteBuffer("abcdefghij", c.written);
        stream.SetSize(c.size);
        const auto* bytes = static_cast<const unsigned char*>(stream.Memory());
        ASSERT_NE(bytes, nullptr) << c.name;
        EXPECT_EQ(bytes[0], 'a') << c.name;
        for (std::size_t i = 0; i < TMemoryStream::kZeroTail; ++i)
            EXPECT_EQ(bytes[c.size + static_cast<std::int64_t>(i)], 0) << c.name << ", byte " << c.size + static_cast<std::int64_t>(i);
    }
}

TEST(MemoryStream, ShortReadBufferIsAReadError) {
    TMemoryStream stream;
    stream.WriteBuffer("abc", 3);
    stream.SetPosition(1);
    char buffer[3];
    EXPECT_THROW(stream.ReadBuffer(buffer, 3), Classes::EReadError);
}

TEST(MemoryStream, CopyFromWithZeroCopiesTheWholeSourceFromItsStart) {
    TMemoryStream source;
    source.WriteBuffer("hello", 5);   // position left at the end
    TMemoryStream target;
    EXPECT_EQ(target.CopyFrom(&source, 0), 5);
    EXPECT_EQ(std::memcmp(target.Memory(), "hello", 5), 0);

    source.SetPosition(1);
    TMemoryStream part;
    EXPECT_EQ(part.CopyFrom(&source, 3), 3);
    EXPECT_EQ(std::memcmp(part.Memory(), "ell", 3), 0);
    EXPECT_THROW(part.CopyFrom(&source, 5), Classes::EReadError);   // one byte left
}

class TempFile {
public:
    explicit TempFile(const std::string& content)
        : FPath(std::filesystem::temp_directory_path() / ("classes_stream_" + std::to_string(::getpid()) + ".bin")) {
        std::ofstream(FPath, std::ios::binary) << content;
    }
    ~TempFile() { std::filesystem::remove(FPath); }
    std::string Path() const { return FPath.string(); }

private:
    std::filesystem::path FPath;
};

TEST(FileStream, LoadFromFileReadsTheWholeFile) {
    const std::string content("RIFF\0\x01\x02", 7);
    const TempFile file(content);
    TMemoryStream stream;
    stream.WriteBuffer("old content", 11);
    stream.LoadFromFile(file.Path().c_str());
    EXPECT_EQ(stream.Size(), 7);
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(std::memcmp(stream.Memory(), content.data(), 7), 0);
}

TEST(FileStream, MissingFileRaisesEFOpenErrorNamingIt) {
    try {
        Classes::TFileStream stream("no-such-dir/Music.wav", Classes::fmOpenRead);
        FAIL() << "opened";
    } catch (const Classes::EFOpenError& e) {
        EXPECT_NE(e.Message().str().find("\"no-such-dir/Music.wav\""), std::string::npos) << e.Message().str();
    }
    TMemoryStream stream;
    EXPECT_THROW(stream.LoadFromFile("no-such-dir/Music.wav"), Classes::EFOpenError);
}

TEST(FileStream, IsReadOnly) {
    const TempFile file("abc");
    Classes::TFileStream stream(file.Path().c_str(), Classes::fmOpenRead);
    EXPECT_EQ(stream.Size(), 3);
    EXPECT_THROW(stream.WriteBuffer("x", 1), Classes::EStreamError);
}

// A module of our own, so the program's resources do not matter.
struct HINSTANCE__* TestModule() {
    static char module;
    return reinterpret_cast<HINSTANCE>(&module);
}

TEST(ResourceStream, ReadsAResourceByNameInAnyCase) {
    static const unsigned char wave[] = {'R', 'I', 'F', 'F', 1, 2};
    static const ResourceEntry entries[] = {{"WAVEFILE", "CHIME", wave, sizeof wave}};
    RegisterModuleResources(TestModule(), entries);

    Classes::TResourceStream stream(TestModule(), "Chime", "WaveFile");
    EXPECT_EQ(stream.Size(), 6);
    TMemoryStream copy;
    copy.CopyFrom(&stream, 0);
    EXPECT_EQ(std::memcmp(copy.Memory(), wave, sizeof wave), 0);
    EXPECT_THROW(stream.WriteBuffer("x", 1), Classes::EStreamError);
}

TEST(ResourceStream, MissingResourceRaisesEResNotFound) {
    try {
        Classes::TResourceStream stream(TestModule(), "Fanfare", "WAVEFILE");
        FAIL() << "found";
    } catch (const Classes::EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Resource Fanfare not found");
    }
    // Right name, wrong type.
    EXPECT_THROW(Classes::TResourceStream(TestModule(), "CHIME", "RCDATA"), Classes::EResNotFound);
}

}  // namespace
