#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tempolift {

// Where resource files may be, in order of preference: the executable's
// directory, the installed data directory, the current working directory.
std::vector<std::filesystem::path> resource_directories();

// The first of directories/name that exists, as a file or a directory; the
// bare name when none does.
std::string resource_path(const std::string& name, std::span<const std::filesystem::path> directories);

// resource_path over resource_directories().
std::string resource_path(const std::string& name);

}  // namespace tempolift
