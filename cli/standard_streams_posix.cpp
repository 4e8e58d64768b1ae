#include "standard_streams.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tempolift {

void prepare_standard_streams()
{
    // Input is opened for writing only and the outputs for reading only:
    // taken, yet as unusable as they were.
    constexpr int modes[] = {O_WRONLY, O_RDONLY, O_RDONLY};
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // open() takes the lowest free descriptor, which is this one.
        const int taken = open("/dev/null", modes[fd]);
        if (taken != fd && taken >= 0) {
            close(taken);
        }
    }
}

namespace {

std::optional<WriteFailure> write_all(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written >= 0) {
            text.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        const int error = errno;
        if (error == EINTR) {
            continue;
        }
        if (error == EAGAIN || error == EWOULDBLOCK) {
            // A parent made the descriptor non-blocking: a full pipe means
            // waiting for the reader, not failing.
            pollfd writable{fd, POLLOUT, 0};
            if (poll(&writable, 1, -1) >= 0 || errno == EINTR) {
                continue;
            }
            return WriteFailure{false, std::strerror(errno)};
        }
        return WriteFailure{error == EPIPE, std::strerror(error)};
    }
    return std::nullopt;
}

}  // namespace

std::optional<WriteFailure> write_standard_output(std::string_view text)
{
    return write_all(STDOUT_FILENO, text);
}

void write_standard_error(std::string_view text)
{
    write_all(STDERR_FILENO, text);
}

void release_own_console() {}

}  // namespace tempolift
