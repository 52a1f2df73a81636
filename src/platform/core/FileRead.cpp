/*
 * Opens the path once and runs each later check on that descriptor, so the file examined is the
 * file read even if the path is replaced meanwhile. Each failure sets the error text beside its
 * result code.
 */
#include "platform/core/FileRead.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rr {

FileReadResult readRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out, std::string& error) {
    out.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Saved first because strerror may itself change errno.
        const int e = errno;
        error = std::strerror(e);
        return e == ENOENT ? FileReadResult::Missing : FileReadResult::Unreadable;
    }
    // Closes the descriptor on each return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        return FileReadResult::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        return FileReadResult::NotRegular;
    }
    // Checked before the reserve, so an oversized file costs no allocation; a file of exactly
    // maxBytes passes.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        return FileReadResult::TooLarge;
    }
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the read before it delivered data, so it is simply repeated.
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return FileReadResult::Unreadable;
        }
        if (n == 0) break;
        // A file that grows while it is read is still held to the limit.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            error = "larger than " + std::to_string(maxBytes) + " bytes";
            // On this path, as after a read error, out keeps the bytes gathered so far.
            return FileReadResult::TooLarge;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return FileReadResult::Ok;
}

} // namespace rr
