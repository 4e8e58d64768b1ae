// Whether a library file holds all its headers declare, over files made
// here byte by byte (ELF of both classes and byte orders, and PE as Windows
// DLLs are), and over real ones: this build's window module and, where the
// Windows cross-compiler is installed, its DLLs.
#include "cli/binary_extent.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace tempolift {
namespace {

using Bytes = std::vector<std::byte>;

// Runs headers_fit over a file held in memory. The callback stands for reading from disk: it fills
// the span it is given, or returns false when the range goes past the end.
bool fits(const Bytes& file)
{
    return headers_fit(file.size(), [&file](std::uint64_t offset, std::span<std::byte> out) {
        // The offset is tested first so that the subtraction cannot wrap. Adding instead would let
        // an offset of 2^64 - 1 with 2 bytes wrap round to 1 and pass.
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

// Writes value into width bytes at offset, in the byte order given.
void put(Bytes& bytes, std::size_t offset, std::size_t width, std::uint64_t value, bool big_endian = false)
{
    // Byte i is the i-th least significant, so big-endian order fills the field from its far end:
    // 0x200 in 4 bytes is 00 02 00 00 little-endian and 00 00 02 00 big-endian. Bits beyond the
    // width are dropped.
    for (std::size_t i = 0; i < width; ++i) {
        const std::size_t at = big_endian ? offset + width - 1 - i : offset + i;
        bytes[at] = static_cast<std::byte>(value >> (8 * i) & 0xff);
    }
}

// A shared object of 0x3c0 bytes: two segments, then the section header
// table at 0x300 (a null section, one with contents, one without).
struct ElfFile {
    bool wide;  // ELF64, else ELF32
    bool big_endian;

    // Width of the fields that hold file offsets and sizes, which differs between the two classes.
    std::size_t word() const { return wide ? 8 : 4; }
    std::size_t phentsize() const { return wide ? 56 : 32; }
    std::size_t shentsize() const { return wide ? 64 : 40; }
    // The program header table directly follows the ELF header, which takes 64 or 52 bytes:
    // segment(1) is at 64 + 56 = 120 in ELF64.
    std::size_t segment(int i) const { return (wide ? 64 : 52) + static_cast<std::size_t>(i) * phentsize(); }
    std::size_t section(int i) const { return 0x300 + static_cast<std::size_t>(i) * shentsize(); }

    // Sets only the type, file offset and file size. The two classes order a program header's
    // fields differently, hence the pairs of positions.
    void set_segment(Bytes& bytes, int i, std::uint64_t offset, std::uint64_t size) const
    {
        put(bytes, segment(i), 4, 1, big_endian);  // PT_LOAD
        put(bytes, segment(i) + (wide ? 8 : 4), word(), offset, big_endian);
        put(bytes, segment(i) + (wide ? 32 : 16), word(), size, big_endian);
    }
    void set_section(Bytes& bytes, int i, std::uint32_t type, std::uint64_t offset, std::uint64_t size) const
    {
        put(bytes, section(i) + 4, 4, type, big_endian);
        put(bytes, section(i) + (wide ? 24 : 16), word(), offset, big_endian);
        put(bytes, section(i) + (wide ? 32 : 20), word(), size, big_endian);
    }
    // Where the header keeps a field: e_shoff, e_shnum.
    std::size_t shoff_at() const { return wide ? 40 : 32; }
    std::size_t shnum_at() const { return wide ? 60 : 48; }

    Bytes make() const
    {
        // One past the last section header is the file's size: 0x300 + 3 * 64 = 0x3c0 in ELF64,
        // 0x300 + 3 * 40 = 0x378 in ELF32. The table therefore ends the file, and losing one byte
        // damages it.
        Bytes bytes(section(3));
        const std::uint8_t ident[] = {0x7f, 'E', 'L', 'F', static_cast<std::uint8_t>(wide ? 2 : 1),
                                      static_cast<std::uint8_t>(big_endian ? 2 : 1), 1};
        std::memcpy(bytes.data(), ident, sizeof ident);
        put(bytes, 16, 2, 3, big_endian);  // ET_DYN
        put(bytes, wide ? 32 : 28, word(), segment(0), big_endian);
        put(bytes, shoff_at(), word(), section(0), big_endian);
        put(bytes, wide ? 54 : 42, 2, phentsize(), big_endian);
        put(bytes, wide ? 56 : 44, 2, 2, big_endian);
        put(bytes, wide ? 58 : 46, 2, shentsize(), big_endian);
        put(bytes, shnum_at(), 2, 3, big_endian);
        // The segments end at 0x200 and 0x300, just where the section header table starts, so each
        // can be pushed out of bounds on its own.
        set_segment(bytes, 0, 0, 0x200);
        set_segment(bytes, 1, 0x200, 0x100);
        set_section(bytes, 1, 1, 0x200, 0x100);       // SHT_PROGBITS
        set_section(bytes, 2, 8, 0x300, 0x100000);  // SHT_NOBITS: no room in the file
        return bytes;
    }
};

class ElfExtent : public ::testing::TestWithParam<ElfFile> {};

TEST_P(ElfExtent, AWholeFileFitsAndAnyShorterOneDoesNot)
{
    const Bytes file = GetParam().make();
    EXPECT_TRUE(fits(file));
    // Each cut loses something else: the end of the last section header, the whole section table,
    // the end of the second segment, part of the first, then the program headers and the ELF
    // header itself.
    for (const std::size_t size : {file.size() - 1, std::size_t{0x300}, std::size_t{0x2ff}, std::size_t{0x100},
                                   std::size_t{64}, std::size_t{5}, std::size_t{0}}) {
        EXPECT_FALSE(fits(first(file, size))) << size;
    }
}

TEST_P(ElfExtent, HeadersThatPointPastTheEndDoNotFit)
{
    const ElfFile& elf = GetParam();
    // Builds a new file for each change, so that one case's damage never carries over to the next.
    const auto after = [&](auto change) {
        Bytes file = elf.make();
        change(file);
        return fits(file);
    };
    // 0x200 + 0x1c1 = 0x3c1, one byte past the end of the ELF64 file.
    EXPECT_FALSE(after([&](Bytes& f) { elf.set_segment(f, 1, 0x200, 0x1c1); }));
    // The largest offset the class can hold, plus 2, wraps round to 1 in that width: a bounds
    // check that merely adds the two would accept it.
    EXPECT_FALSE(after([&](Bytes& f) { elf.set_segment(f, 1, ~std::uint64_t{0} >> (elf.wide ? 0 : 32), 2); }));
    EXPECT_FALSE(after([&](Bytes& f) { elf.set_section(f, 1, 1, 0x3bf, 2); }));
    EXPECT_FALSE(after([&](Bytes& f) { put(f, elf.shnum_at(), 2, 0xfff0, elf.big_endian); }));
    EXPECT_FALSE(after([&](Bytes& f) { put(f, elf.shoff_at(), elf.word(), ~std::uint64_t{0}, elf.big_endian); }));
    EXPECT_FALSE(after([&](Bytes& f) { f[4] = std::byte{3}; }));  // no such class
    // A section without contents may lie anywhere.
    EXPECT_TRUE(after([&](Bytes& f) { elf.set_section(f, 2, 8, 0xffffffff, 0xffffffff); }));
}

// Beyond 0xff00 sections, e_shnum is 0 and section 0 holds the count.
TEST_P(ElfExtent, TheSectionCountMayLieInSectionZero)
{
    const ElfFile& elf = GetParam();
    Bytes file = elf.make();
    put(file, elf.shnum_at(), 2, 0, elf.big_endian);
    // The size field of section 0 carries the count. Three matches the table; four, below, would
    // need a header starting exactly at the end of the file.
    elf.set_section(file, 0, 0, 0, 3);
    EXPECT_TRUE(fits(file));
    elf.set_section(file, 0, 0, 0, 4);
    EXPECT_FALSE(fits(file));
}

// A damaged header on a huge sparse file: entries of a size no loader
// takes, or a count from section 0 far beyond any library's. Rejected at
// once, with nothing read or allocated for the tables it declares.
TEST_P(ElfExtent, AHugeDamagedFileIsRejectedAtOnce)
{
    const ElfFile& elf = GetParam();
    struct Damage {
        const char* what;
        std::uint64_t file_size;
        std::function<void(Bytes&)> change;
    };
    constexpr std::uint64_t gib = std::uint64_t{1} << 30;
    // The file sizes are only claimed, never allocated. They are large enough to hold the declared
    // tables: 0xffff * 0xffff bytes is just under 4 GiB, within 5 GiB. A bounds check alone would
    // thus let them through.
    const std::vector<Damage> damages{
        {"section entries of 0xffff bytes, 0xffff of them", 5 * gib,
         [&](Bytes& f) {
             put(f, elf.wide ? 58 : 46, 2, 0xffff, elf.big_endian);
             put(f, elf.shnum_at(), 2, 0xffff, elf.big_endian);
         }},
        {"segment entries of 0xffff bytes", 5 * gib,
         [&](Bytes& f) {
             put(f, elf.wide ? 54 : 42, 2, 0xffff, elf.big_endian);
             // 0xfffe is the largest count this field can state itself: 0xffff means that the
             // count is kept in section 0.
             put(f, elf.wide ? 56 : 44, 2, 0xfffe, elf.big_endian);
         }},
        {"a section count of 2^30 in section 0", 1024 * gib,
         [&](Bytes& f) {
             put(f, elf.shnum_at(), 2, 0, elf.big_endian);
             // ELF32 gets 2^26 entries of 40 bytes, 2.5 GiB, which 32-bit offsets can still reach;
             // 2^30 entries of 64 bytes take 64 GiB in ELF64.
             elf.set_section(f, 0, 0, 0, std::uint64_t{1} << (elf.wide ? 30 : 26));
         }},
    };
    for (const Damage& damage : damages) {
        Bytes file = elf.make();
        damage.change(file);
        // The file's first bytes, then zeros (a sparse file) up to its size.
        std::size_t largest_read = 0;
        const bool fit = headers_fit(damage.file_size, [&](std::uint64_t offset, std::span<std::byte> out) {
            largest_read = std::max(largest_read, out.size());
            for (std::size_t i = 0; i < out.size(); ++i) {
                out[i] = offset + i < file.size() ? file[offset + i] : std::byte{0};
            }
            // Reads succeed at whatever offset, so the rejection must come from the declared sizes
            // and not from a failed read.
            return true;
        });
        EXPECT_FALSE(fit) << damage.what;
        // Bounds the largest single read, which shows that no declared table was fetched whole.
        EXPECT_LE(largest_read, std::size_t{4096}) << damage.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, ElfExtent,
                         ::testing::Values(ElfFile{true, false}, ElfFile{false, false}, ElfFile{true, true},
                                           ElfFile{false, true}),
                         [](const ::testing::TestParamInfo<ElfFile>& case_info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // differ within the suite.
                             return std::string(case_info.param.wide ? "elf64" : "elf32") +
                                    (case_info.param.big_endian ? "_big_endian" : "_little_endian");
                         });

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

TEST(FileExtent, OtherFilesDoNotFit)
{
    // The ELF literal is split because E and F are hexadecimal digits, which the escape would
    // otherwise swallow. The two bare magics check that a recognised start with no header after it
    // is refused.
    for (const std::string& text :
         std::vector<std::string>{"", "#!/bin/sh\n", "MZ", "\x7f" "ELF", std::string(4096, '\0')}) {
        Bytes file;
        std::transform(text.begin(), text.end(), std::back_inserter(file), [](char c) { return std::byte(c); });
        EXPECT_FALSE(fits(file)) << text.size() << " bytes";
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
    // Keeps the fixed cuts below shorter than the file, as first() requires. A failed assertion
    // leaves this function only, so a loop over several files goes on.
    ASSERT_GT(file.size(), 170'000u) << path;
    EXPECT_TRUE(fits(file)) << path;
    // The cut by one byte expects the headers to account for the file's very last byte; a library
    // with extra data appended would fail here.
    for (const std::size_t size : {std::size_t{1000}, std::size_t{65536}, std::size_t{170'000}, file.size() / 2,
                                   file.size() - 1}) {
        EXPECT_FALSE(fits(first(file, size))) << path << " cut to " << size;
    }
}

#ifdef TEMPOLIFT_GUI_MODULE
TEST(RealFiles, TheWindowModule)
{
    expect_whole_fits_and_cut_does_not(TEMPOLIFT_GUI_MODULE);
}
#endif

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

}  // namespace
}  // namespace tempolift
