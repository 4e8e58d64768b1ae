#include "stdout_writer.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace tempolift {

int print_report(const Report& report)
{
#ifdef _WIN32
    // Line feeds only, byte for byte as on every other system.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    errno = 0;
    bool written = true;
    report([&written](std::string_view piece) {
        written = std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
        return written;
    });
    if (std::fflush(stdout) == 0 && written) {
        return 0;
    }
    const int error = errno;
    if (error == EPIPE) {
        return 141;
    }
    std::fprintf(stderr, "tempolift: impossible d’écrire sur la sortie standard : %s\n",
                 error != 0 ? std::strerror(error) : "erreur d’écriture");
    return 1;
}

}  // namespace tempolift
