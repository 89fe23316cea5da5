#pragma once
// A file in the temporary folder that lives as long as the object.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class TempFile {
public:
    TempFile(const std::string& name, const std::vector<std::uint8_t>& bytes)
        : FPath(std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name)) {
        std::ofstream(FPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
    }
    ~TempFile() { std::filesystem::remove(FPath); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    std::string Path() const { return FPath.string(); }

private:
    std::filesystem::path FPath;
};
