#include "binary_extent.hpp"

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

// An unsigned field of width bytes at offset, little-endian unless said.
std::uint64_t field(std::span<const std::byte> bytes, std::size_t offset, std::size_t width,
                    bool big_endian = false)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const std::size_t at = big_endian ? offset + i : offset + width - 1 - i;
        value = value << 8 | std::to_integer<std::uint64_t>(bytes[at]);
    }
    return value;
}

}  // namespace

bool headers_fit(std::uint64_t file_size, const ReadAt& read_at)
{
    const FileBytes file(file_size, read_at);
    const auto dos = file.read(0, 64);
    if (!dos || (*dos)[0] != std::byte{'M'} || (*dos)[1] != std::byte{'Z'}) {
        return false;
    }
    const std::uint64_t pe_offset = field(*dos, 0x3c, 4);
    // The signature, the COFF header, and the two fields of the optional
    // header that an extent needs.
    constexpr std::uint64_t coff_size = 20;
    const auto coff = file.read(pe_offset, 4 + coff_size);
    if (!coff || field(*coff, 0, 4) != 0x4550) {  // "PE\0\0"
        return false;
    }
    const std::uint64_t section_count = field(*coff, 6, 2);
    const std::uint64_t symbol_table = field(*coff, 12, 4);
    const std::uint64_t symbol_count = field(*coff, 16, 4);
    const std::uint64_t optional_size = field(*coff, 20, 2);
    const std::uint64_t optional_offset = pe_offset + 4 + coff_size;
    constexpr std::size_t size_of_headers = 60;
    if (optional_size < size_of_headers + 4) {
        return false;
    }
    const auto optional = file.read(optional_offset, optional_size);
    if (!optional || !file.holds(0, field(*optional, size_of_headers, 4))) {
        return false;
    }
    // Each symbol takes 18 bytes; the string table follows, its length (its
    // own 4 bytes included) first.
    if (symbol_table != 0) {
        const auto strings = file.read(symbol_table + symbol_count * 18, 4);
        if (!strings || !file.holds(symbol_table + symbol_count * 18, field(*strings, 0, 4))) {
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
        if (!file.holds(field(section, 20, 4), field(section, 16, 4))) {
            return false;
        }
    }
    return true;
}

bool loaded_segments_fit(std::uint64_t file_size, const ReadAt& read_at)
{
    const FileBytes file(file_size, read_at);
    const auto header = file.read(0, 64);
    if (!header || field(*header, 0, 4, true) != 0x7f454c46) {  // "\x7fELF"
        return false;
    }
    const auto word_class = std::to_integer<int>((*header)[4]);
    const auto byte_order = std::to_integer<int>((*header)[5]);
    if ((word_class != 1 && word_class != 2) || (byte_order != 1 && byte_order != 2)) {
        return false;
    }
    const bool wide = word_class == 2;
    const bool big_endian = byte_order == 2;
    const std::size_t word = wide ? 8 : 4;
    const std::uint64_t table = field(*header, wide ? 32 : 28, word, big_endian);
    const std::uint64_t entry_size = field(*header, wide ? 54 : 42, 2, big_endian);
    const std::uint64_t entries = field(*header, wide ? 56 : 44, 2, big_endian);
    // Each entry: its type, then (past the flags in the wide class) the
    // segment's offset in the file and its size there.
    const std::size_t offset_at = wide ? 8 : 4;
    const std::size_t size_at = wide ? 32 : 16;
    if (entry_size < size_at + word) {
        return false;
    }
    const auto segments = file.read(table, entries * entry_size);
    if (!segments) {
        return false;
    }
    constexpr std::uint64_t loaded = 1;  // PT_LOAD
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::span<const std::byte> entry(segments->data() + i * entry_size, entry_size);
        if (field(entry, 0, 4, big_endian) == loaded &&
            !file.holds(field(entry, offset_at, word, big_endian), field(entry, size_at, word, big_endian))) {
            return false;
        }
    }
    return true;
}

}  // namespace tempolift
