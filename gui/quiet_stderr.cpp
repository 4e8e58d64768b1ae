/*
 * Points standard error at the null device for an object's lifetime, then back at a saved
 * duplicate; if opening or duplicating fails, output stays visible.
 */
#include "quiet_stderr.hpp"

#include <cstdio>
#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tempolift {
namespace {

constexpr int standard_error = 2;
#ifdef _WIN32
constexpr const char* null_device = "NUL";
#else
constexpr const char* null_device = "/dev/null";
#endif

}  // namespace

QuietStderr::QuietStderr()
{
    std::fflush(stderr);
    const int null_fd = open(null_device, O_WRONLY);
    if (null_fd < 0) {
        return;
    }
    saved_ = dup(standard_error);
    if (saved_ >= 0) {
        dup2(null_fd, standard_error);
    }
    close(null_fd);
}

QuietStderr::~QuietStderr()
{
    if (saved_ < 0) {
        return;
    }
    // Flushed before the switch, or text still buffered would come out on the restored stream.
    std::fflush(stderr);
    dup2(saved_, standard_error);
    close(saved_);
}

}  // namespace tempolift
