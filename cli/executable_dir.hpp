#pragma once

#include <filesystem>

namespace tempolift {

// The directory that holds the running executable; empty if the system cannot tell.
std::filesystem::path executable_dir();

}  // namespace tempolift
