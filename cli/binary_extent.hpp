#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace tempolift {

// Fills out with the file's bytes from offset on; false when it cannot.
using ReadAt = std::function<bool(std::uint64_t offset, std::span<std::byte> out)>;

// Whether a file of file_size bytes holds everything its headers declare as
// a PE DLL: its headers, each section the loader maps from it, and the
// symbol and string tables that follow them. On Windows the window module
// loads into the program's own process, so a DLL cut short is turned away
// before any loader maps it. False for any file that is not a PE image, or
// whose headers point outside it.
bool headers_fit(std::uint64_t file_size, const ReadAt& read_at);

// Whether a file of file_size bytes holds every segment an ELF loader maps
// from it. On Linux the window module loads in the window's own process,
// which dies of SIGBUS on any page of a segment the file lacks; but a cut
// inside a segment's last page reads as zeros, and the module would run with
// part of its initialised data blanked. False for any file that is not an
// ELF object, or whose headers point outside it.
bool loaded_segments_fit(std::uint64_t file_size, const ReadAt& read_at);

}  // namespace tempolift
