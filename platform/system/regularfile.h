#pragma once
// Opening a file that is to be read to its end. The open never blocks (a
// FIFO without a writer would wait for good), and anything but a regular
// file (a FIFO, a device, a socket, a folder) is refused before a byte is
// read.
#include <cstdint>
#include <string>

namespace System {

struct RegularFile {
    int fd = -1;            // open for reading; the caller closes it
    int error = 0;          // with fd -1: errno of the failed open, or 0 for no regular file
    std::int64_t size = 0;  // when it was opened
};

RegularFile OpenRegularFile(const std::string& path);

}  // namespace System
