// Whether a Windows DLL holds all its headers declare, over files made here
// byte by byte and over real ones: the Windows cross-compiler's DLLs, where
// it is installed.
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

bool fits(const Bytes& file)
{
    return headers_fit(file.size(), [&file](std::uint64_t offset, std::span<std::byte> out) {
        if (offset > file.size() || out.size() > file.size() - offset) {
            return false;
        }
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    });
}

Bytes first(const Bytes& file, std::size_t size)
{
    return {file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size)};
}

// Writes value into width bytes at offset, little-endian.
void put(Bytes& bytes, std::size_t offset, std::size_t width, std::uint64_t value)
{
    for (std::size_t i = 0; i < width; ++i) {
        bytes[offset + i] = static_cast<std::byte>(value >> (8 * i) & 0xff);
    }
}

// A DLL of 0x800 bytes: the headers up to 0x400, two sections of 0x200.
constexpr std::size_t pe_at = 0x40;
constexpr std::size_t sections_at = pe_at + 24 + 240;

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
    set_pe_section(bytes, 0, 0x400, 0x200);
    set_pe_section(bytes, 1, 0x600, 0x200);
    return bytes;
}

TEST(PeExtent, AWholeDllFitsAndAnyShorterOneDoesNot)
{
    const Bytes file = pe_file();
    EXPECT_TRUE(fits(file));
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
    EXPECT_FALSE(after([](Bytes& f) { set_pe_section(f, 1, 0xffffffff, 1); }));
    EXPECT_FALSE(after([](Bytes& f) { put(f, pe_at + 24 + 60, 4, 0x801); }));
    EXPECT_FALSE(after([](Bytes& f) { put(f, pe_at + 6, 2, 0xffff); }));       // sections beyond the end
    // One symbol at 0x7e0 (18 bytes), then a string table of 12 bytes.
    const auto symbols = [](Bytes& f, std::uint32_t string_table_size) {
        put(f, pe_at + 12, 4, 0x7e0);
        put(f, pe_at + 16, 4, 1);
        put(f, 0x7e0 + 18, 4, string_table_size);
    };
    EXPECT_FALSE(after([&](Bytes& f) { symbols(f, 15); }));
    EXPECT_FALSE(after([](Bytes& f) { put(f, pe_at + 12, 4, 0x7f0); put(f, pe_at + 16, 4, 1); }));
    EXPECT_FALSE(after([](Bytes& f) { put(f, 0x3c, 4, 0xfffffff0); }));
    EXPECT_FALSE(after([](Bytes& f) { f[pe_at] = std::byte{'N'}; }));
    EXPECT_TRUE(after([&](Bytes& f) { symbols(f, 14); }));
}

TEST(FileExtent, OtherFilesDoNotFit)
{
    for (const std::string& text :
         std::vector<std::string>{"", "#!/bin/sh\n", "MZ", "\x7f" "ELF", std::string(4096, '\0')}) {
        Bytes file;
        std::transform(text.begin(), text.end(), std::back_inserter(file), [](char c) { return std::byte(c); });
        EXPECT_FALSE(fits(file)) << text.size() << " bytes";
    }
}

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
    if (std::filesystem::is_directory(folder)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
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

}  // namespace
}  // namespace tempolift
