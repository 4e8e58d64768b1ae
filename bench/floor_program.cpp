// The floor the text paths are measured against: a C++ program of the same
// build, linked the same way, that starts, prints one line and ends. Given a
// byte count, it prints that much text instead, in pieces of 64 KiB, which
// is what sending a report of that size costs with nothing to compute.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 2) {
        return std::fputs("floor\n", stdout) < 0 ? 1 : 0;
    }
    static char piece[64 * 1024];
    std::memset(piece, '7', sizeof piece);
    for (unsigned long left = std::strtoul(argv[1], nullptr, 10); left > 0;) {
        const unsigned long size = left < sizeof piece ? left : sizeof piece;
        if (std::fwrite(piece, 1, size, stdout) != size) {
            return 1;
        }
        left -= size;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
