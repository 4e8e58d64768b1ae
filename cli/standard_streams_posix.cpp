#include "standard_streams.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "error_text.hpp"

namespace tempolift {
namespace {

// Puts on the free descriptor fd one that reaches nobody and fails as the
// closed one did: /dev/null opened the other way round (input for writing,
// an output for reading), or, where there is no /dev/null (a container
// with an empty /dev), the wrong end of a pipe whose other end is closed.
void occupy(int fd)
{
    const bool is_input = fd == STDIN_FILENO;
    // open() and pipe() take the lowest free descriptors, fd among them.
    const int null_device = open("/dev/null", is_input ? O_WRONLY : O_RDONLY);
    if (null_device >= 0) {
        if (null_device != fd) {
            close(null_device);
        }
        return;
    }
    int ends[2];
    if (pipe(ends) != 0) {
        return;
    }
    const int kept = is_input ? ends[1] : ends[0];
    const int other = is_input ? ends[0] : ends[1];
    if (kept != fd) {
        dup2(kept, fd);
        close(kept);
    }
    if (other != fd) {
        close(other);
    }
}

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
            return WriteFailure{false, error_text(errno)};
        }
        return WriteFailure{error == EPIPE, error_text(error)};
    }
    return std::nullopt;
}

}  // namespace

void prepare_standard_streams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            occupy(fd);
        }
    }
}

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
