#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace tempolift {

// Fills out with the file's bytes from offset on; false when it cannot.
using ReadAt = std::function<bool(std::uint64_t offset, std::span<std::byte> out)>;

// Whether a file of file_size bytes holds everything its headers declare, as
// an ELF shared object (Linux) or a PE DLL (Windows): its headers, each
// segment or section the loader maps from it, and the tables that follow
// them. A loader maps a shorter file all the same, and the process dies of
// SIGBUS when it touches the missing pages. False for any file that is
// neither, or whose headers point outside it.
bool headers_fit(std::uint64_t file_size, const ReadAt& read_at);

}  // namespace tempolift
