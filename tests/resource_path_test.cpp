/*
 * Checks the lookup of a resource file against a list of candidate directories, and the list the
 * program supplies itself. The fixture builds three empty directories under a temporary root, and
 * each test then adds entries and looks at which path comes back. The last test needs no fixture
 * and inspects the real directory list.
 */
#include "cli/resource_path.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace tempolift {
namespace {

namespace fs = std::filesystem;

class ResourcePathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's
        // directories; remove_all clears what an earlier process with the same id left.
        root = fs::temp_directory_path() / ("tempolift-resources-" + std::to_string(::getpid()));
        fs::remove_all(root);
        for (const char* dir : {"exe", "share", "cwd"}) {
            fs::create_directories(root / dir);
            // The insertion order is the search priority the tests rely on: exe, share, then cwd.
            candidates.push_back(root / dir);
        }
    }
    void TearDown() override { fs::remove_all(root); }

    void put_file(const char* dir) { std::ofstream(root / dir / "tempolift.png") << "png"; }

    fs::path root;
    std::vector<fs::path> candidates;
};

TEST_F(ResourcePathTest, NothingFoundGivesTheBareName)
{
    EXPECT_EQ(resource_path("tempolift.png", candidates), "tempolift.png");
}

TEST_F(ResourcePathTest, FirstExistingCandidateWins)
{
    // Files appear from lowest to highest priority, so each new one must displace a match that
    // still exists.
    put_file("cwd");
    EXPECT_EQ(resource_path("tempolift.png", candidates), (root / "cwd" / "tempolift.png").string());
    put_file("share");
    EXPECT_EQ(resource_path("tempolift.png", candidates), (root / "share" / "tempolift.png").string());
    put_file("exe");
    EXPECT_EQ(resource_path("tempolift.png", candidates), (root / "exe" / "tempolift.png").string());
}

TEST_F(ResourcePathTest, ADirectoryOfThatNameCounts)
{
    fs::create_directory(root / "cwd" / "tempolift.png");
    EXPECT_EQ(resource_path("tempolift.png", candidates), (root / "cwd" / "tempolift.png").string());
}

TEST(ResourceDirectories, ExecutableThenInstalledDataThenWorkingDirectory)
{
    const auto directories = resource_directories();
    ASSERT_EQ(directories.size(), 3u);
    EXPECT_EQ(directories[1].filename(), "tempolift");
    EXPECT_EQ(directories[1].parent_path().filename(), "share");
    EXPECT_EQ(directories[2], fs::current_path());
}

}  // namespace
}  // namespace tempolift
