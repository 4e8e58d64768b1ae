// The floor the text paths are measured against: a C++ program of the same
// build, linked the same way, that starts, prints one line and ends.
#include <cstdio>

int main()
{
    return std::fputs("floor\n", stdout) < 0 ? 1 : 0;
}
