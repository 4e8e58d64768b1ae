/*
 * Builds an ordered list of candidate directories, then probes each for a name and returns the
 * first hit, so earlier directories shadow later ones.
 */
#include "resource_path.hpp"

#include <system_error>

#include "executable_dir.hpp"

namespace tempolift {

std::vector<std::filesystem::path> resource_directories()
{
    std::vector<std::filesystem::path> directories;
    if (const auto exe_dir = executable_dir(); !exe_dir.empty()) {
        directories.push_back(exe_dir);
        // Relative to bin/, so an unpacked or relocated install finds its data too.
        directories.push_back((exe_dir / TEMPOLIFT_DATA_RELDIR).lexically_normal());
    }
    // Through the error code, a working directory that has been deleted is left out of the list
    // instead of throwing.
    std::error_code error;
    if (auto cwd = std::filesystem::current_path(error); !error) {
        directories.push_back(std::move(cwd));
    }
    return directories;
}

std::string resource_path(const std::string& name, std::span<const std::filesystem::path> directories)
{
    for (const auto& directory : directories) {
        const auto candidate = directory / name;
        std::error_code error;
        // A lookup that fails, say on a denied permission, also gives false, and the search moves
        // on.
        if (std::filesystem::exists(candidate, error)) {
            return candidate.string();
        }
    }
    return name;
}

std::string resource_path(const std::string& name)
{
    return resource_path(name, resource_directories());
}

}  // namespace tempolift
