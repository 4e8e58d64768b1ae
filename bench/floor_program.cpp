// The floor the text paths are measured against: a C++ program of the same
// build, linked the same way, that starts, prints one line and ends. Given a
// byte count, it prints that much text instead, in pieces of 64 KiB, which
// is what sending a report of that size costs with nothing to compute.
// Given "--table BASE SPAN", it prints the shift table's four columns with
// the C library's powers and std::to_chars's exact digits and nothing else
// (no checks, no signs, no trimming): the least a program can do that
// writes the same numbers through std::to_chars.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

char piece[64 * 1024];

bool write_out(const char* text, std::size_t size)
{
    return std::fwrite(text, 1, size, stdout) == size;
}

bool print_bytes(unsigned long count)
{
    std::memset(piece, '7', sizeof piece);
    for (unsigned long left = count; left > 0;) {
        const unsigned long size = left < sizeof piece ? left : sizeof piece;
        if (!write_out(piece, size)) {
            return false;
        }
        left -= size;
    }
    return true;
}

bool print_table(double base, long span)
{
    // A row is at most four numbers of 309 integer digits and their decimals.
    constexpr std::size_t longest_row = 4 * 330;
    char* end = piece;
    for (long n = -span; n <= span; ++n) {
        if (end + longest_row > piece + sizeof piece) {
            if (!write_out(piece, static_cast<std::size_t>(end - piece))) {
                return false;
            }
            end = piece;
        }
        const double ratio = std::exp2(static_cast<double>(n) / 12.0);
        char* const last = piece + sizeof piece;
        end = std::to_chars(end, last, n).ptr;
        *end++ = '\t';
        end = std::to_chars(end, last, ratio, std::chars_format::fixed, 6).ptr;
        *end++ = '\t';
        end = std::to_chars(end, last, (ratio - 1.0) * 100.0, std::chars_format::fixed, 2).ptr;
        *end++ = '\t';
        end = std::to_chars(end, last, base * ratio, std::chars_format::fixed, 2).ptr;
        *end++ = '\n';
    }
    return write_out(piece, static_cast<std::size_t>(end - piece));
}

}  // namespace

int main(int argc, char** argv)
{
    bool written = false;
    if (argc < 2) {
        written = std::fputs("floor\n", stdout) >= 0;
    } else if (argc == 4 && std::string_view(argv[1]) == "--table") {
        written = print_table(std::strtod(argv[2], nullptr), std::strtol(argv[3], nullptr, 10));
    } else {
        written = print_bytes(std::strtoul(argv[1], nullptr, 10));
    }
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}
