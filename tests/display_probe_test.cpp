// The display probe on its own: which platforms Qt will try, read as Qt reads
// them; whether a display server that accepts connections but never answers
// counts; and that a platform whose plugin Qt lacks is passed over.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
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
        CandidateCase{"wayland_display_in_an_x11_session", {{"XDG_SESSION_TYPE", "x11"}, {"WAYLAND_DISPLAY", "w"}}, {"wayland", "xcb"}},
        CandidateCase{"empty_wayland_display_is_set", {{"WAYLAND_DISPLAY", ""}}, {"wayland", "xcb"}},
        CandidateCase{"session_type_is_case_sensitive", {{"XDG_SESSION_TYPE", "Wayland"}}, {"xcb"}},
        CandidateCase{"named_platform_wins", {{"QT_QPA_PLATFORM", "offscreen"}, {"DISPLAY", ":0"}}, {"offscreen"}},
        CandidateCase{"empty_platform_is_unset", {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ":0"}}, {"xcb"}},
        CandidateCase{"named_list", {{"QT_QPA_PLATFORM", "wayland;xcb"}}, {"wayland", "xcb"}},
        CandidateCase{"empty_entries_and_options", {{"QT_QPA_PLATFORM", ";linuxfb:fb=/dev/fb1;"}}, {"linuxfb"}},
        // Qt lower-cases the names, and skips empty parts before and between
        // the options.
        CandidateCase{"upper_case", {{"QT_QPA_PLATFORM", "OFFSCREEN"}}, {"offscreen"}},
        CandidateCase{"mixed_case_list", {{"QT_QPA_PLATFORM", "XCB;Minimal:enable_fonts"}}, {"xcb", "minimal"}},
        CandidateCase{"leading_colons", {{"QT_QPA_PLATFORM", ":offscreen;::xcb:"}}, {"offscreen", "xcb"}},
        CandidateCase{"only_separators", {{"QT_QPA_PLATFORM", ";:;::"}}, {}}),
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
        // Wakes the server thread when nobody connected.
        shutdown(fd_, SHUT_RDWR);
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

// A listening socket in the abstract namespace, where libxcb looks first for
// display :number; it accepts connections and never answers, as a stopped X
// server does. Nothing is written to the file system.
class SilentXServer {
public:
    SilentXServer()
    {
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        for (number_ = 4000 + getpid() % 1000; number_ < 6000; ++number_) {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string name = "/tmp/.X11-unix/X" + std::to_string(number_);
            std::memcpy(address.sun_path + 1, name.data(), name.size());
            const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
                break;
            }
        }
        listen(fd_, 4);
    }
    ~SilentXServer() { close(fd_); }
    std::string display() const { return ":" + std::to_string(number_); }

private:
    int fd_ = -1;
    int number_ = 0;
};

// The platform plugins a Qt installation has, by name.
PluginCheck installed(std::set<std::string, std::less<>> names)
{
    return [names = std::move(names)](std::string_view name) { return names.contains(name); };
}

const PluginCheck debian_qt =
    installed({"xcb", "wayland", "offscreen", "minimal", "linuxfb", "vnc", "eglfs", "vkkhrdisplay"});
const PluginCheck qt_without_wayland = installed({"xcb", "offscreen", "minimal", "linuxfb"});

class DisplayReachable : public DisplayEnvironment {};

// A compositor counts when it answers and Qt has its plugin; without the
// plugin, Qt would go on to X11 (no server at :249 here).
TEST_F(DisplayReachable, ACompositorCountsWhenItAnswersAndQtHasItsPlugin)
{
    const struct {
        const char* what;
        bool answers;
        const PluginCheck& plugins;
        bool reachable;
    } cases[] = {
        {"a compositor that answers", true, debian_qt, true},
        {"a socket that never answers", false, debian_qt, false},
        {"a compositor without Qt's plugin", true, qt_without_wayland, false},
    };
    for (const auto& c : cases) {
        const FakeCompositor compositor(c.answers);
        use({{"XDG_RUNTIME_DIR", compositor.dir()}, {"WAYLAND_DISPLAY", "wayland-test"}, {"DISPLAY", ":249"}});
        EXPECT_EQ(display_reachable(c.plugins), c.reachable) << c.what;
    }
}

// On a busy machine, finding Qt's plugins can take longer than a server is
// given to answer; only the server's answer is timed.
TEST_F(DisplayReachable, ASlowPluginSearchDoesNotUseUpTheServersTime)
{
    const FakeCompositor compositor(true);
    use({{"XDG_RUNTIME_DIR", compositor.dir()}, {"WAYLAND_DISPLAY", "wayland-test"}});
    const PluginCheck slow_search = [](std::string_view name) {
        std::this_thread::sleep_for(2 * probe_time_limit);
        return debian_qt(name);
    };
    EXPECT_TRUE(display_reachable(slow_search));
}

// libwayland wants an absolute runtime folder, and takes an empty
// WAYLAND_DISPLAY as it is, not as wayland-0.
TEST_F(DisplayReachable, TheCompositorIsLookedForWhereLibwaylandLooks)
{
    const FakeCompositor compositor(true);
    const std::filesystem::path runtime_dir(compositor.dir());
    const std::string relative = std::filesystem::relative(runtime_dir).string();
    for (const auto& variables : std::vector<std::vector<std::pair<std::string, std::string>>>{
             {{"XDG_RUNTIME_DIR", relative}, {"WAYLAND_DISPLAY", "wayland-test"}},
             {{"XDG_RUNTIME_DIR", compositor.dir()}, {"WAYLAND_DISPLAY", ""}},
         }) {
        use(variables);
        EXPECT_FALSE(display_reachable(debian_qt)) << variables[0].second << " " << variables[1].second;
    }
}

TEST_F(DisplayReachable, AWindowNobodySeesIsNoDisplay)
{
    for (const char* platform : {"offscreen", "minimal", "offscreen:size=640x480", "xcb;offscreen", "OFFSCREEN",
                                 "Minimal", ":offscreen", "no-such-platform;offscreen", "vkkhrdisplay",
                                 "VkKhrDisplay", "vkkhrdisplay;linuxfb"}) {
        use({{"QT_QPA_PLATFORM", platform}, {"DISPLAY", ":249"}});
        EXPECT_FALSE(display_reachable(debian_qt)) << platform;
    }
}

TEST_F(DisplayReachable, APlatformOfAnotherKindIsLeftToQt)
{
    for (const char* platform : {"linuxfb", "vnc", "xcb;eglfs", "LinuxFB", "no-such-platform;vnc"}) {
        use({{"QT_QPA_PLATFORM", platform}, {"DISPLAY", ":249"}});
        EXPECT_TRUE(display_reachable(debian_qt)) << platform;
    }
}

// Qt goes on to the next name when it has no plugin of a name, and gives up
// when none is left; the text reports then print.
TEST_F(DisplayReachable, APlatformQtHasNoPluginForIsPassedOver)
{
    for (const char* platform : {"no-such-platform", "wayland", "eglfs;no-such-platform", "vnc;offscreen"}) {
        use({{"QT_QPA_PLATFORM", platform}});
        EXPECT_FALSE(display_reachable(qt_without_wayland)) << platform;
    }
    use({{"QT_QPA_PLATFORM", "vnc;linuxfb"}});
    EXPECT_TRUE(display_reachable(qt_without_wayland));
}

TEST_F(DisplayReachable, AStoppedXServerIsNoDisplayWhateverTheCase)
{
    const SilentXServer stopped;
    for (const char* platform : {"xcb", "XCB", "Xcb:foo"}) {
        use({{"QT_QPA_PLATFORM", platform}, {"DISPLAY", stopped.display()}});
        EXPECT_FALSE(display_reachable(debian_qt)) << platform;
    }
}

}  // namespace
}  // namespace tempolift
