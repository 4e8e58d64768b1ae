// Whether a Windows DLL holds all its headers declare, and an ELF module
// every segment its loader maps, over files made here byte by byte and over
// real ones: the Windows cross-compiler's DLLs, where it is installed, and
// this test's own executable.
#include "cli/binary_extent.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tempolift {
namespace {

using Bytes = std::vector<std::byte>;

using Check = bool (*)(std::uint64_t, const ReadAt&);

bool fits(const Bytes& file, Check check = headers_fit)
{
    return check(file.size(), [&file](std::uint64_t offset, std::span<std::byte> out) {
        if (offset > file.size() || out.size() > file.size() - offset) {
            return false;
        }
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    });
}

// Cuts a file to its first bytes. The size must not exceed the file's, or the end iterator lies
// outside it; the callers pass shorter sizes only.
Bytes first(const Bytes& file, std::size_t size)
{
    return {file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size)};
}

// Writes value into width bytes at offset, little-endian unless said.
void put(Bytes& bytes, std::size_t offset, std::size_t width, std::uint64_t value, bool big_endian = false)
{
    for (std::size_t i = 0; i < width; ++i) {
        bytes[big_endian ? offset + width - 1 - i : offset + i] = static_cast<std::byte>(value >> (8 * i) & 0xff);
    }
}

// A DLL of 0x800 bytes: the headers up to 0x400, two sections of 0x200.
constexpr std::size_t pe_at = 0x40;
// After the 4-byte signature and the 20-byte file header comes an optional header of 240 bytes, so
// the section table starts at 0x148.
constexpr std::size_t sections_at = pe_at + 24 + 240;

// Takes the offset before the size, although the section header stores the size first.
void set_pe_section(Bytes& bytes, int i, std::uint32_t offset, std::uint32_t size)
{
    const std::size_t at = sections_at + static_cast<std::size_t>(i) * 40;
    put(bytes, at + 16, 4, size);
    put(bytes, at + 20, 4, offset);
}

Bytes pe_file()
{
    Bytes bytes(0x800);
    bytes[0] = std::byte{'M'};
    bytes[1] = std::byte{'Z'};
    put(bytes, 0x3c, 4, pe_at);
    std::memcpy(bytes.data() + pe_at, "PE\0\0", 4);
    put(bytes, pe_at + 4, 2, 0x8664);   // x86-64
    put(bytes, pe_at + 6, 2, 2);        // sections
    put(bytes, pe_at + 20, 2, 240);     // size of the optional header
    put(bytes, pe_at + 24, 2, 0x20b);   // PE32+
    put(bytes, pe_at + 24 + 60, 4, 0x400);  // size of the headers
    // The two sections meet at 0x600 and end at 0x800, the file's last byte, so a file one byte
    // shorter already cuts the second.
    set_pe_section(bytes, 0, 0x400, 0x200);
    set_pe_section(bytes, 1, 0x600, 0x200);
    return bytes;
}

TEST(PeExtent, AWholeDllFitsAndAnyShorterOneDoesNot)
{
    const Bytes file = pe_file();
    EXPECT_TRUE(fits(file));
    // The cuts fall in the second section, at its start, within the declared headers, within the
    // optional header (300 is below 0x148) and right before the PE signature.
    for (const std::size_t size : {std::size_t{0x7ff}, std::size_t{0x600}, std::size_t{0x3ff}, std::size_t{300},
                                   std::size_t{0x40}}) {
        EXPECT_FALSE(fits(first(file, size))) << size;
    }
}

TEST(PeExtent, HeadersThatPointPastTheEndDoNotFit)
{
    const auto after = [](auto change) {
        Bytes file = pe_file();
        change(file);
        return fits(file);
    };
    EXPECT_FALSE(after([](Bytes& f) { set_pe_section(f, 1, 0x600, 0x201); }));
    // In 32 bits this offset plus 1 wraps round to 0, so the sum has to be made in a wider type or
    // avoided.
    EXPECT_FALSE(after([](Bytes& f) { set_pe_section(f, 1, 0xffffffff, 1); }));
    EXPECT_FALSE(after([](Bytes& f) { put(f, pe_at + 24 + 60, 4, 0x801); }));
    EXPECT_FALSE(after([](Bytes& f) { put(f, pe_at + 6, 2, 0xffff); }));       // sections beyond the end
    // One symbol at 0x7e0 (18 bytes), then a string table of 12 bytes.
    const auto symbols = [](Bytes& f, std::uint32_t string_table_size) {
        // The string table has no pointer of its own: it follows the last symbol, here at 0x7e0 +
        // 18 = 0x7f2. That leaves 14 bytes up to 0x800, so a size of 14 fits and 15 does not.
        put(f, pe_at + 12, 4, 0x7e0);
        put(f, pe_at + 16, 4, 1);
        put(f, 0x7e0 + 18, 4, string_table_size);
    };
    EXPECT_FALSE(after([&](Bytes& f) { symbols(f, 15); }));
    // The symbol itself overruns here: 0x7f0 + 18 = 0x802.
    EXPECT_FALSE(after([](Bytes& f) { put(f, pe_at + 12, 4, 0x7f0); put(f, pe_at + 16, 4, 1); }));
    EXPECT_FALSE(after([](Bytes& f) { put(f, 0x3c, 4, 0xfffffff0); }));
    EXPECT_FALSE(after([](Bytes& f) { f[pe_at] = std::byte{'N'}; }));
    EXPECT_TRUE(after([&](Bytes& f) { symbols(f, 14); }));
}

// An ELF module of 0x500 bytes in either class and byte order: its header
// and table of three segments, two of them loaded (0 to 0x200, 0x200 to
// 0x500) and a note that points past the end, which no loader maps.
struct ElfShape {
    bool wide;
    bool big_endian;
};

void set_elf_segment(Bytes& bytes, ElfShape shape, int i, std::uint32_t type, std::uint64_t offset,
                     std::uint64_t size)
{
    const std::size_t entry = shape.wide ? 56 : 32;
    const std::size_t at = 64 + static_cast<std::size_t>(i) * entry;
    const std::size_t word = shape.wide ? 8 : 4;
    put(bytes, at, 4, type, shape.big_endian);
    put(bytes, at + (shape.wide ? 8 : 4), word, offset, shape.big_endian);
    put(bytes, at + (shape.wide ? 32 : 16), word, size, shape.big_endian);
}

Bytes elf_file(ElfShape shape)
{
    Bytes bytes(0x500);
    std::memcpy(bytes.data(), "\x7f" "ELF", 4);
    bytes[4] = std::byte(shape.wide ? 2 : 1);
    bytes[5] = std::byte(shape.big_endian ? 2 : 1);
    put(bytes, shape.wide ? 32 : 28, shape.wide ? 8 : 4, 64, shape.big_endian);  // the segments' table
    put(bytes, shape.wide ? 54 : 42, 2, shape.wide ? 56 : 32, shape.big_endian);  // its entries' size
    put(bytes, shape.wide ? 56 : 44, 2, 3, shape.big_endian);                     // and their count
    set_elf_segment(bytes, shape, 0, 1, 0, 0x200);
    set_elf_segment(bytes, shape, 1, 1, 0x200, 0x300);
    set_elf_segment(bytes, shape, 2, 4, 0x480, 0x1000);
    return bytes;
}

TEST(ElfExtent, AWholeModuleFitsAndOneCutInsideALoadedSegmentDoesNot)
{
    for (const ElfShape shape : {ElfShape{true, false}, ElfShape{true, true}, ElfShape{false, false},
                                 ElfShape{false, true}}) {
        const Bytes file = elf_file(shape);
        EXPECT_TRUE(fits(file, loaded_segments_fit)) << shape.wide << shape.big_endian;
        EXPECT_FALSE(fits(file, headers_fit));  // not a DLL
        for (const std::size_t size : {std::size_t{0x4ff}, std::size_t{0x401}, std::size_t{0x1ff}, std::size_t{63}}) {
            EXPECT_FALSE(fits(first(file, size), loaded_segments_fit)) << shape.wide << shape.big_endian << " " << size;
        }
    }
}

TEST(ElfExtent, HeadersThatPointPastTheEndDoNotFit)
{
    const ElfShape shape{true, false};
    const auto after = [shape](auto change) {
        Bytes file = elf_file(shape);
        change(file);
        return fits(file, loaded_segments_fit);
    };
    EXPECT_FALSE(after([&](Bytes& f) { set_elf_segment(f, shape, 1, 1, 0x200, 0x301); }));
    EXPECT_FALSE(after([&](Bytes& f) { set_elf_segment(f, shape, 1, 1, ~std::uint64_t{0}, 2); }));
    EXPECT_FALSE(after([](Bytes& f) { put(f, 56, 2, 0xffff); }));  // a table beyond the end
    EXPECT_FALSE(after([](Bytes& f) { put(f, 32, 8, 0x4f0); }));
    EXPECT_FALSE(after([](Bytes& f) { put(f, 54, 2, 16); }));      // entries too small to hold a segment
    EXPECT_FALSE(after([](Bytes& f) { f[4] = std::byte{3}; }));
    EXPECT_TRUE(after([](Bytes& f) { put(f, 56, 2, 0); }));        // nothing to map
}

TEST(FileExtent, OtherFilesDoNotFit)
{
    for (const std::string& text :
         std::vector<std::string>{"", "#!/bin/sh\n", "MZ", "\x7f" "ELF", std::string(4096, '\0')}) {
        Bytes file;
        std::transform(text.begin(), text.end(), std::back_inserter(file), [](char c) { return std::byte(c); });
        EXPECT_FALSE(fits(file)) << text.size() << " bytes";
        EXPECT_FALSE(fits(file, loaded_segments_fit)) << text.size() << " bytes";
    }
}

// A file that cannot be opened gives an empty result, which the size assertion in the caller then
// reports.
Bytes read_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    Bytes bytes;
    std::transform(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), std::back_inserter(bytes),
                   [](char c) { return std::byte(c); });
    return bytes;
}

void expect_whole_fits_and_cut_does_not(const std::filesystem::path& path)
{
    const Bytes file = read_bytes(path);
    ASSERT_GT(file.size(), 170'000u) << path;
    EXPECT_TRUE(fits(file)) << path;
    for (const std::size_t size : {std::size_t{1000}, std::size_t{65536}, std::size_t{170'000}, file.size() / 2,
                                   file.size() - 1}) {
        EXPECT_FALSE(fits(first(file, size))) << path << " cut to " << size;
    }
}

TEST(RealFiles, WindowsDlls)
{
    const std::filesystem::path folder = "/usr/lib/gcc/x86_64-w64-mingw32";
    std::vector<std::filesystem::path> dlls;
    // Iterating over a missing folder would throw, so it is checked first and the test is skipped
    // instead.
    if (std::filesystem::is_directory(folder)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            // The same limit as the assertion in expect_whole_fits_and_cut_does_not: smaller DLLs
            // are left out here rather than failing there.
            if (entry.path().extension() == ".dll" && entry.file_size() > 170'000) {
                dlls.push_back(entry.path());
            }
        }
    }
    if (dlls.empty()) {
        GTEST_SKIP() << "no DLL of the Windows cross-compiler in " << folder << " (the windows set installs it)";
    }
    for (const auto& dll : dlls) {
        expect_whole_fits_and_cut_does_not(dll);
    }
}

// Past its loaded segments a module holds only what no loader maps (symbols,
// section headers), so only cuts well inside are sure to fall in a segment.
TEST(RealFiles, ThisTestsOwnExecutable)
{
    const Bytes file = read_bytes("/proc/self/exe");
    EXPECT_TRUE(fits(file, loaded_segments_fit));
    for (const std::size_t size : {std::size_t{1000}, std::size_t{4096}, std::size_t{65536}}) {
        EXPECT_FALSE(fits(first(file, size), loaded_segments_fit)) << "cut to " << size;
    }
}

}  // namespace
}  // namespace tempolift
