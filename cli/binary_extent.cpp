#include "binary_extent.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace tempolift {
namespace {

// The bytes of a file that a header points to, read only once they are
// known to lie inside it: a damaged header cannot make anyone read far, or
// allocate much.
class FileBytes {
public:
    FileBytes(std::uint64_t size, const ReadAt& read_at) : size_(size), read_at_(read_at) {}

    bool holds(std::uint64_t offset, std::uint64_t count) const { return offset <= size_ && count <= size_ - offset; }

    std::optional<std::vector<std::byte>> read(std::uint64_t offset, std::uint64_t count) const
    {
        if (!holds(offset, count)) {
            return std::nullopt;
        }
        std::vector<std::byte> bytes(static_cast<std::size_t>(count));
        if (!read_at_(offset, bytes)) {
            return std::nullopt;
        }
        return bytes;
    }

private:
    std::uint64_t size_;
    const ReadAt& read_at_;
};

// An unsigned field of width bytes at offset, in the file's byte order.
std::uint64_t field(std::span<const std::byte> bytes, std::size_t offset, std::size_t width, bool big_endian)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const std::size_t at = big_endian ? offset + i : offset + width - 1 - i;
        value = value << 8 | std::to_integer<std::uint64_t>(bytes[at]);
    }
    return value;
}

// Where the fields an extent needs lie in each ELF class.
struct ElfLayout {
    std::size_t header_size;
    std::size_t word;  // width of offsets and sizes
    std::size_t phoff, shoff, phentsize, phnum, shentsize, shnum;
    std::size_t p_offset, p_filesz;
    std::size_t sh_type, sh_offset, sh_size, sh_info;
    std::uint64_t segment_entry, section_entry;  // the size of each table's entries
};
constexpr ElfLayout elf32{52, 4, 28, 32, 42, 44, 46, 48, 4, 16, 4, 16, 20, 28, 32, 40};
constexpr ElfLayout elf64{64, 8, 32, 40, 54, 56, 58, 60, 8, 32, 4, 24, 32, 44, 56, 64};

// More entries than any library of ours has by far: a damaged count
// beyond it is rejected before anything is read or allocated for it.
constexpr std::uint64_t most_entries = 0xffff;

// A table of count entries of entry_size bytes each, at offset.
struct Table {
    std::uint64_t offset, count, entry_size;
};

bool elf_fits(const FileBytes& file, std::span<const std::byte> ident)
{
    // The class (32 or 64 bits) and the byte order (little or big endian).
    const auto elf_class = std::to_integer<int>(ident[4]);
    const auto byte_order = std::to_integer<int>(ident[5]);
    if ((elf_class != 1 && elf_class != 2) || (byte_order != 1 && byte_order != 2)) {
        return false;
    }
    const ElfLayout& layout = elf_class == 2 ? elf64 : elf32;
    const bool big_endian = byte_order == 2;
    const auto header = file.read(0, layout.header_size);
    if (!header) {
        return false;
    }
    const auto at = [&](std::span<const std::byte> bytes, std::size_t offset, std::size_t width) {
        return field(bytes, offset, width, big_endian);
    };
    Table segments{at(*header, layout.phoff, layout.word), at(*header, layout.phnum, 2),
                   at(*header, layout.phentsize, 2)};
    Table sections{at(*header, layout.shoff, layout.word), at(*header, layout.shnum, 2),
                   at(*header, layout.shentsize, 2)};
    // Beyond 0xfff0 sections or 0xffff segments, section 0 holds the counts.
    constexpr std::uint64_t segments_elsewhere = 0xffff;
    if (sections.offset != 0 && (sections.count == 0 || segments.count == segments_elsewhere)) {
        const auto first = file.read(sections.offset, layout.sh_info + 4);
        if (!first || sections.entry_size != layout.section_entry) {
            return false;
        }
        if (sections.count == 0) {
            sections.count = at(*first, layout.sh_size, layout.word);
        }
        if (segments.count == segments_elsewhere) {
            segments.count = at(*first, layout.sh_info, 4);
        }
    }
    // Entries of the size the format gives them, as the loader wants them.
    const auto each_entry = [&](const Table& table, std::uint64_t entry_size, auto fits) {
        if (table.count == 0) {
            return true;
        }
        if (table.entry_size != entry_size || table.count > most_entries) {
            return false;
        }
        const auto entries = file.read(table.offset, table.count * table.entry_size);
        if (!entries) {
            return false;
        }
        for (std::uint64_t i = 0; i < table.count; ++i) {
            const std::span<const std::byte> entry(entries->data() + i * table.entry_size, table.entry_size);
            if (!fits(entry)) {
                return false;
            }
        }
        return true;
    };
    constexpr std::uint64_t no_bits = 8;  // SHT_NOBITS: takes no room in the file
    return each_entry(segments, layout.segment_entry,
                      [&](auto entry) {
                          return file.holds(at(entry, layout.p_offset, layout.word),
                                            at(entry, layout.p_filesz, layout.word));
                      }) &&
           each_entry(sections, layout.section_entry, [&](auto entry) {
               return at(entry, layout.sh_type, 4) == no_bits ||
                      file.holds(at(entry, layout.sh_offset, layout.word), at(entry, layout.sh_size, layout.word));
           });
}

bool pe_fits(const FileBytes& file)
{
    const auto dos = file.read(0, 64);
    if (!dos) {
        return false;
    }
    const std::uint64_t pe_offset = field(*dos, 0x3c, 4, false);
    // The signature, the COFF header, and the two fields of the optional
    // header that an extent needs.
    constexpr std::uint64_t coff_size = 20;
    const auto coff = file.read(pe_offset, 4 + coff_size);
    if (!coff || field(*coff, 0, 4, false) != 0x4550) {  // "PE\0\0"
        return false;
    }
    const std::uint64_t section_count = field(*coff, 6, 2, false);
    const std::uint64_t symbol_table = field(*coff, 12, 4, false);
    const std::uint64_t symbol_count = field(*coff, 16, 4, false);
    const std::uint64_t optional_size = field(*coff, 20, 2, false);
    const std::uint64_t optional_offset = pe_offset + 4 + coff_size;
    constexpr std::size_t size_of_headers = 60;
    if (optional_size < size_of_headers + 4) {
        return false;
    }
    const auto optional = file.read(optional_offset, optional_size);
    if (!optional || !file.holds(0, field(*optional, size_of_headers, 4, false))) {
        return false;
    }
    // Each symbol takes 18 bytes; the string table follows, its length (its
    // own 4 bytes included) first.
    if (symbol_table != 0) {
        const auto strings = file.read(symbol_table + symbol_count * 18, 4);
        if (!strings || !file.holds(symbol_table + symbol_count * 18, field(*strings, 0, 4, false))) {
            return false;
        }
    }
    constexpr std::size_t section_size = 40;
    const auto sections = file.read(optional_offset + optional_size, section_count * section_size);
    if (!sections) {
        return false;
    }
    for (std::uint64_t i = 0; i < section_count; ++i) {
        const std::span<const std::byte> section(sections->data() + i * section_size, section_size);
        if (!file.holds(field(section, 20, 4, false), field(section, 16, 4, false))) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool headers_fit(std::uint64_t file_size, const ReadAt& read_at)
{
    const FileBytes file(file_size, read_at);
    const auto start = file.read(0, 6);
    if (!start) {
        return false;
    }
    constexpr std::array elf_magic{std::byte{0x7f}, std::byte{'E'}, std::byte{'L'}, std::byte{'F'}};
    if (std::equal(elf_magic.begin(), elf_magic.end(), start->begin())) {
        return elf_fits(file, *start);
    }
    if ((*start)[0] == std::byte{'M'} && (*start)[1] == std::byte{'Z'}) {
        return pe_fits(file);
    }
    return false;
}

}  // namespace tempolift
