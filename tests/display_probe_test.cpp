// The display probe on its own: which platforms Qt will try, and whether a
// Wayland compositor that accepts connections but never answers counts.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gui/display_probe.hpp"

namespace tempolift {
namespace {

// Sets the display variables of one case, and only those, for one test.
class DisplayEnvironment : public ::testing::Test {
protected:
    void use(const std::vector<std::pair<std::string, std::string>>& variables)
    {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"}) {
            unsetenv(name);
        }
        for (const auto& [name, value] : variables) {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
};

struct CandidateCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> env;
    std::vector<std::string> candidates;
};

class PlatformCandidates : public DisplayEnvironment, public ::testing::WithParamInterface<CandidateCase> {};

TEST_P(PlatformCandidates, FollowQtsOrder)
{
    use(GetParam().env);
    EXPECT_EQ(platform_candidates(), GetParam().candidates);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, PlatformCandidates,
    ::testing::Values(
        CandidateCase{"nothing_named", {}, {"xcb"}},
        CandidateCase{"x_display", {{"DISPLAY", ":0"}}, {"xcb"}},
        CandidateCase{"wayland_display_first", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, {"wayland", "xcb"}},
        CandidateCase{"wayland_session", {{"XDG_SESSION_TYPE", "wayland"}}, {"wayland", "xcb"}},
        CandidateCase{"x11_session", {{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}}, {"xcb"}},
        CandidateCase{"named_platform_wins", {{"QT_QPA_PLATFORM", "offscreen"}, {"DISPLAY", ":0"}}, {"offscreen"}},
        CandidateCase{"named_list", {{"QT_QPA_PLATFORM", "wayland;xcb"}}, {"wayland", "xcb"}},
        CandidateCase{"empty_entries_and_options", {{"QT_QPA_PLATFORM", ";linuxfb:fb=/dev/fb1;"}}, {"linuxfb:fb=/dev/fb1"}}),
    [](const ::testing::TestParamInfo<CandidateCase>& case_info) { return std::string(case_info.param.name); });

// A Unix socket in a folder of its own, listening; answers each connection
// with a Wayland event when told to, and with nothing at all otherwise.
class FakeCompositor {
public:
    explicit FakeCompositor(bool answers) : answers_(answers)
    {
        char folder[] = "/tmp/tempolift-probe-XXXXXX";
        dir_ = mkdtemp(folder);
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = dir_ + "/wayland-test";
        std::strcpy(address.sun_path, path.c_str());
        bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        listen(fd_, 4);
        if (answers_) {
            server_ = std::thread([this] {
                const int client = accept(fd_, nullptr, nullptr);
                // wl_callback 2, event done, 12 bytes, serial 1.
                const std::uint32_t done[3] = {2, 12u << 16, 1};
                std::uint32_t request[3];
                if (recv(client, request, sizeof request, MSG_WAITALL) == sizeof request) {
                    send(client, done, sizeof done, MSG_NOSIGNAL);
                }
                close(client);
            });
        }
    }
    ~FakeCompositor()
    {
        if (server_.joinable()) {
            server_.join();
        }
        close(fd_);
        std::filesystem::remove_all(dir_);
    }
    const std::string& dir() const { return dir_; }

private:
    bool answers_;
    std::string dir_;
    int fd_ = -1;
    std::thread server_;
};

class DisplayReachable : public DisplayEnvironment {};

TEST_F(DisplayReachable, ACompositorThatAnswersCounts)
{
    const FakeCompositor compositor(true);
    use({{"XDG_RUNTIME_DIR", compositor.dir()}, {"WAYLAND_DISPLAY", "wayland-test"}});
    EXPECT_TRUE(display_reachable());
}

TEST_F(DisplayReachable, ASocketThatNeverAnswersIsNoDisplay)
{
    const FakeCompositor silent(false);
    use({{"XDG_RUNTIME_DIR", silent.dir()}, {"WAYLAND_DISPLAY", "wayland-test"}});
    EXPECT_FALSE(display_reachable());
}

TEST_F(DisplayReachable, AWindowNobodySeesIsNoDisplay)
{
    for (const char* platform : {"offscreen", "minimal", "offscreen:size=640x480", "xcb;offscreen"}) {
        use({{"QT_QPA_PLATFORM", platform}, {"DISPLAY", ":249"}});
        EXPECT_FALSE(display_reachable()) << platform;
    }
}

TEST_F(DisplayReachable, APlatformOfAnotherKindIsLeftToQt)
{
    for (const char* platform : {"linuxfb", "vnc", "no-such-platform", "xcb;eglfs"}) {
        use({{"QT_QPA_PLATFORM", platform}, {"DISPLAY", ":249"}});
        EXPECT_TRUE(display_reachable()) << platform;
    }
}

}  // namespace
}  // namespace tempolift
