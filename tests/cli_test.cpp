// Runs the real executable the way a terminal or a script does, with no
// display, and compares whole outputs with reference files.
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "calc/instruments.hpp"
#include "tests/support/process.hpp"

namespace tempolift::testing {
namespace {

// The program under test is build/tempolift, unless TEMPOLIFT_TEST_EXE names
// another build of it, which TEMPOLIFT_TEST_LAUNCHER starts when it is set
// (the Windows build under wine).
ProcessResult run_without_display(const std::vector<std::string>& args, ProcessOptions options = {})
{
    options.unset_env = display_variables();
    const char* exe = std::getenv("TEMPOLIFT_TEST_EXE");
    const std::string program = exe != nullptr ? exe : TEMPOLIFT_EXE;
    const char* launcher = std::getenv("TEMPOLIFT_TEST_LAUNCHER");
    if (launcher == nullptr) {
        return run_process(program, args, options);
    }
    std::vector<std::string> launched{program};
    launched.insert(launched.end(), args.begin(), args.end());
    return run_process(launcher, launched, options);
}

std::string golden(const std::string& name)
{
    return read_file(std::string(TEMPOLIFT_GOLDEN_DIR) + "/" + name);
}

struct CliCase {
    std::vector<std::string> args;
    const char* golden;
};

class CliWithoutDisplay : public ::testing::TestWithParam<CliCase> {};

TEST_P(CliWithoutDisplay, PrintsTheWholeExpectedText)
{
    const CliCase& c = GetParam();
    const ProcessResult result = run_without_display(c.args);
    EXPECT_EQ(result.out, golden(c.golden));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Dispatch, CliWithoutDisplay,
    ::testing::Values(
        CliCase{{}, "usage.txt"},
        CliCase{{"128"}, "table_128_span12.txt"},
        CliCase{{"128", "24"}, "table_128_span24.txt"},
        CliCase{{"128", "170", "--delta"}, "delta_128_170.txt"},
        CliCase{{"128", "170", "--delta", "extra"}, "delta_128_170.txt"},
        CliCase{{" 128 ", "170,0", "--delta"}, "delta_128_170.txt"},
        CliCase{{"12,5", "3"}, "table_12.5_span3.txt"},
        CliCase{{"128", "--delta"}, "table_128_span12.txt"},
        CliCase{{"128", "170", "x", "--delta"}, "table_128_span170.txt"},
        CliCase{{"128", "12.5"}, "usage.txt"},
        CliCase{{"0", "170", "--delta"}, "usage.txt"},
        CliCase{{"abc"}, "usage.txt"},
        CliCase{{"--delta", "128"}, "usage.txt"},
        CliCase{{"128", "170", "--DELTA"}, "table_128_span170.txt"},
        CliCase{{"-128", "12"}, "table_-128_span12.txt"},
        CliCase{{"128", "0"}, "table_128_span0.txt"},
        CliCase{{"128", "-3"}, "table_header_only.txt"},
        CliCase{{"128", "-99999999999999999999999999"}, "table_header_only.txt"},
        CliCase{{"128", "12288"}, "usage.txt"},
        CliCase{{"128", "99999999999999999999999999"}, "usage.txt"},
        CliCase{{"-5e19", "1"}, "table_-5e19_span1.txt"},
        CliCase{{"1e300", "12"}, "table_1e300_span12.txt"},
        // Rule 1 cannot read "170.5" as a span; rule 2 finds "--delta" and compares.
        CliCase{{"128", "170.5", "y", "--delta"}, "delta_128_170.5.txt"},
        CliCase{{"140", "140", "--delta"}, "delta_equal.txt"},
        CliCase{{"-128", "-170", "--delta"}, "delta_negative_pair.txt"},
        CliCase{{"1", "1.6339154532410998", "--delta"}, "delta_tie_8.5.txt"},
        CliCase{{"1", "0.4857659705768029", "--delta"}, "delta_tie_-12.5.txt"},
        CliCase{{"1e-300", "1e300", "--delta"}, "usage.txt"},
        CliCase{{"nan", "128", "--delta"}, "usage.txt"},
        CliCase{{"--help"}, "help.txt"},
        CliCase{{"-h"}, "help.txt"},
        // "--table" first asks for the table, read as rule 1 reads it, with a
        // display or not; when it cannot be read, the rules decide.
        CliCase{{"--table", "128"}, "table_128_span12.txt"},
        CliCase{{"--table", "128", "24"}, "table_128_span24.txt"},
        CliCase{{"--table", "12,5", "3"}, "table_12.5_span3.txt"},
        CliCase{{"--table", "-128", "12"}, "table_-128_span12.txt"},
        CliCase{{"--table", "128", "--delta"}, "table_128_span12.txt"},
        CliCase{{"--table", "128", "170", "--delta"}, "table_128_span170.txt"},
        CliCase{{"--table", "128", "-3"}, "table_header_only.txt"},
        CliCase{{"--table"}, "usage.txt"},
        CliCase{{"--table", "abc"}, "usage.txt"},
        CliCase{{"--table", "128", "12.5"}, "usage.txt"},
        CliCase{{"--table", "128", "12288"}, "usage.txt"},
        CliCase{{"--table", "--delta", "128"}, "usage.txt"},
        CliCase{{"128", "--table"}, "usage.txt"},
        CliCase{{"--TABLE", "128"}, "usage.txt"},
        // The options count only as the whole argument list.
        CliCase{{"--help", "128"}, "usage.txt"},
        CliCase{{"128", "-h"}, "usage.txt"},
        CliCase{{"--version", "--delta"}, "usage.txt"},
        CliCase{{"--version", "128"}, "usage.txt"},
        CliCase{{"128", "--version"}, "usage.txt"},
        CliCase{{"128", "170", "--delta", "--help"}, "delta_128_170.txt"},
        CliCase{{"--HELP"}, "usage.txt"},
        // Look-alikes of "--delta" and of digits are other words, not theirs
        // (Windows' ANSI code page would map them to ASCII).
        CliCase{{"１２８", "１７０", "－－ｄｅｌｔａ"}, "usage.txt"},
        CliCase{{"128", "170", "‐‐delta"}, "table_128_span170.txt"}),
    [](const ::testing::TestParamInfo<CliCase>& case_info) {
        std::string name = std::to_string(case_info.index) + "_" + case_info.param.golden;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
        lines.push_back(text.substr(from, end - from));
    }
    EXPECT_EQ(from, text.size()) << "a last line without its line feed";
    return lines;
}

// The table of instruments as golden files hold it: the header, then a line
// for each instrument of the list in its order, those of the file as it has
// them (an instrument added to the list adds a line the file lacks).
void expect_instrument_table(const std::string& out, const std::string& golden)
{
    const std::vector<std::string> printed = lines_of(out);
    const std::vector<std::string> expected = lines_of(golden);
    ASSERT_EQ(printed.size(), std::size(instruments) + 1) << out;
    EXPECT_EQ(printed[0], expected[0]);
    for (std::size_t i = 0; i < std::size(instruments); ++i) {
        EXPECT_TRUE(printed[i + 1].starts_with(std::string(instruments[i].name) + '\t')) << printed[i + 1];
    }
    for (std::size_t i = 1; i < expected.size(); ++i) {
        const std::string name = expected[i].substr(0, expected[i].find('\t') + 1);
        const auto line = std::find_if(printed.begin(), printed.end(),
                                       [&](const std::string& p) { return p.starts_with(name); });
        ASSERT_NE(line, printed.end()) << "no line for " << name;
        EXPECT_EQ(*line, expected[i]);
    }
}

// "--instruments" and two tempos, and only so: the table of instruments.
// Every other list is read by the rules, as without it.
TEST(CliWithoutDisplay, TheTableOfInstrumentsComesFirstAndAlone)
{
    const struct {
        std::vector<std::string> args;
        const char* golden;
    } tables[] = {
        {{"--instruments", "128", "170"}, "instruments_128_170.txt"},
        {{"--instruments", " 128 ", "170,0"}, "instruments_128_170.txt"},
        {{"--instruments", "100", "420"}, "instruments_100_420.txt"},
        {{"--instruments", "60", "1000"}, "instruments_60_1000.txt"},
    };
    for (const auto& c : tables) {
        const ProcessResult result = run_without_display(c.args);
        SCOPED_TRACE(::testing::PrintToString(c.args));
        expect_instrument_table(result.out, golden(c.golden));
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.exit_code, 0);
    }
    const struct {
        std::vector<std::string> args;
        const char* golden;
    } others[] = {
        {{"--instruments", "128"}, "usage.txt"},
        {{"--instruments"}, "usage.txt"},
        {{"--instruments", "128", "170", "x"}, "usage.txt"},
        {{"--instruments", "128", "170", "--delta"}, "usage.txt"},
        {{"--instruments", "0", "170"}, "usage.txt"},
        {{"--instruments", "128", "-170"}, "usage.txt"},
        {{"--instruments", "1e-300", "1e300"}, "usage.txt"},
        {{"--instruments", "abc", "170"}, "usage.txt"},
        {{"--INSTRUMENTS", "128", "170"}, "usage.txt"},
        {{"128", "--instruments", "170"}, "usage.txt"},
        {{"128", "170", "--instruments"}, "table_128_span170.txt"},
        {{"128", "170", "--delta", "--instruments"}, "delta_128_170.txt"},
    };
    for (const auto& c : others) {
        const ProcessResult result = run_without_display(c.args);
        EXPECT_EQ(result.out, golden(c.golden)) << ::testing::PrintToString(c.args);
        EXPECT_EQ(result.exit_code, 0);
    }
}

// "--loop" first: the loop's tempo, the comparison from it as "--delta"
// prints it, or a French line and status 1, whether or not a window can be
// shown; elsewhere it is an argument like any other.
struct LoopCliCase {
    const char* name;
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int exit_code;
};

class LoopCliWithoutDisplay : public ::testing::TestWithParam<LoopCliCase> {};

TEST_P(LoopCliWithoutDisplay, PrintsTheLoopsTempoOrSaysWhyNot)
{
    const LoopCliCase& c = GetParam();
    const ProcessResult result = run_without_display(c.args);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.exit_code, c.exit_code);
}

const std::string seconds_failure = "tempolift : Entre une durée positive en secondes (ex: 7.5 ou 7,5).\n";
const std::string arguments_failure =
    "tempolift : --loop attend la durée d’une boucle et ses temps, puis un BPM cible au choix.\n"
    "Boucle: tempolift --loop <durée> <temps> [BPM_cible]\n";

INSTANTIATE_TEST_SUITE_P(
    Loops, LoopCliWithoutDisplay,
    ::testing::Values(
        LoopCliCase{"seconds", {"--loop", "7.5", "16"}, "128\n", "", 0},
        LoopCliCase{"decimal_comma", {"--loop", "7,5", "16"}, "128\n", "", 0},
        LoopCliCase{"samples_at_44100", {"--loop", "330750@44100", "16"}, "128\n", "", 0},
        LoopCliCase{"samples_at_48000", {"--loop", "360000@48000", "16"}, "128\n", "", 0},
        LoopCliCase{"bars_of_4", {"--loop", "7.5", "4m"}, "128\n", "", 0},
        LoopCliCase{"bars_of_3", {"--loop", "7,5", "4m3"}, "96\n", "", 0},
        LoopCliCase{"rounded_once", {"--loop", "1.001", "4"}, "239.76\n", "", 0},
        LoopCliCase{"compared", {"--loop", "7.5", "16", "170"}, golden("delta_128_170.txt"), "", 0},
        LoopCliCase{"compared_with_commas", {"--loop", "330750@44100", "4m", "170,5"}, golden("delta_128_170.5.txt"),
                    "", 0},
        LoopCliCase{"compared_equal", {"--loop", "6", "14", "140"}, golden("delta_equal.txt"), "", 0},
        LoopCliCase{"zero_seconds", {"--loop", "0", "16"}, "", seconds_failure, 1},
        LoopCliCase{"negative_seconds", {"--loop", "-7.5", "16"}, "", seconds_failure, 1},
        LoopCliCase{"infinite_seconds", {"--loop", "inf", "16"}, "", seconds_failure, 1},
        LoopCliCase{"no_seconds", {"--loop", "abc", "16"}, "", seconds_failure, 1},
        LoopCliCase{"zero_samples", {"--loop", "0@44100", "16"}, "",
                    "tempolift : Entre un nombre entier positif d’échantillons (ex: 330750).\n", 1},
        LoopCliCase{"zero_rate", {"--loop", "330750@0", "16"}, "",
                    "tempolift : Entre une fréquence entière et positive, en Hz (ex: 44100 ou 48000).\n",
                    1},
        LoopCliCase{"zero_beats", {"--loop", "7.5", "0"}, "",
                    "tempolift : Entre un nombre entier positif de temps (ex: 16).\n", 1},
        LoopCliCase{"zero_bars", {"--loop", "7.5", "0m"}, "",
                    "tempolift : Entre un nombre entier positif de mesures (ex: 4).\n", 1},
        LoopCliCase{"bars_of_none", {"--loop", "7.5", "4m0"}, "",
                    "tempolift : Entre un nombre entier positif de temps par mesure (ex: 4 ou 3).\n", 1},
        LoopCliCase{"out_of_range", {"--loop", "1e-400", "16"}, "",
                    "tempolift : Cette boucle donne un tempo trop grand ou trop petit pour être calculé.\n", 1},
        LoopCliCase{"zero_target", {"--loop", "7.5", "16", "0"}, "",
                    "tempolift : Entre un BPM positif (ex: 128 ou 172.5).\n", 1},
        LoopCliCase{"no_target", {"--loop", "7.5", "16", "--delta"}, "",
                    "tempolift : Entre un BPM positif (ex: 128 ou 172.5).\n", 1},
        LoopCliCase{"target_too_far", {"--loop", "1e302", "16", "1e300"}, "",
                    "tempolift : la boucle et le BPM cible sont trop éloignés pour être comparés.\n", 1},
        LoopCliCase{"alone", {"--loop"}, "", arguments_failure, 1},
        LoopCliCase{"length_alone", {"--loop", "7.5"}, "", arguments_failure, 1},
        LoopCliCase{"one_too_many", {"--loop", "7.5", "16", "170", "--delta"}, "", arguments_failure, 1},
        // Only as the first argument, and only as written.
        LoopCliCase{"second", {"7.5", "--loop", "16"}, golden("usage.txt"), "", 0},
        LoopCliCase{"last", {"128", "170", "--delta", "--loop"}, golden("delta_128_170.txt"), "", 0},
        LoopCliCase{"upper_case", {"--LOOP", "7.5", "16"}, golden("usage.txt"), "", 0}),
    [](const ::testing::TestParamInfo<LoopCliCase>& case_info) { return std::string(case_info.param.name); });

TEST(CliWithoutDisplay, LargestTableIsComplete)
{
    const ProcessResult result = run_without_display({"128", "12287"});
    EXPECT_EQ(result.exit_code, 0);
    std::size_t lines = 0;
    for (const char c : result.out) {
        lines += c == '\n';
    }
    EXPECT_EQ(lines, 1u + 2u * 12287u + 1u);
    EXPECT_TRUE(result.out.ends_with("\n"));
}

TEST(CliWithoutDisplay, HugeSpanAnswersAtOnceWithUsage)
{
    const ProcessResult result = run_without_display({"128", "4000000000000000000"});
    EXPECT_EQ(result.out, golden("usage.txt"));
    EXPECT_EQ(result.exit_code, 0);
}

// The version, the copyright and the licence; the golden text stands for
// any build, and the version line names this one.
TEST(CliWithoutDisplay, VersionNamesThisBuildItsCopyrightAndLicence)
{
    std::string expected = golden("version.txt");
    const std::string any_build = "@TEMPOLIFT_VERSION@";
    ASSERT_NE(expected.find(any_build), std::string::npos);
    expected.replace(expected.find(any_build), any_build.size(), TEMPOLIFT_VERSION);
    const ProcessResult result = run_without_display({"--version"});
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, 0);
}

// The formats are locale-free: under a locale whose decimal separator is a
// comma, the program reads and prints exactly what it does in the C locale.
TEST(CliLocale, ADecimalCommaLocaleChangesNoByte)
{
    const std::string french = "fr_FR.UTF-8";
    const locale_t locale = newlocale(LC_ALL_MASK, french.c_str(), nullptr);
    ASSERT_NE(locale, nullptr) << french << " is not installed; packaging/install-build-deps.sh generates it";
    EXPECT_STREQ(nl_langinfo_l(RADIXCHAR, locale), ",");
    freelocale(locale);

    ProcessOptions in_c;
    in_c.set_env = {{"LC_ALL", "C"}};
    ProcessOptions in_french;
    in_french.set_env = {{"LC_ALL", french}};
    const std::vector<std::vector<std::string>> arg_lists = {
        {},           {"128"},         {"12,5", "3"},    {"128.5", "24"}, {"128", "170", "--delta"},
        {"1,5e2", "170,25", "--delta"}, {"-128", "12"}, {"1e300", "12"}, {"128", "12.5"}, {"--help"},
        {"--instruments", "12,5", "170"},
        {"--loop", "7,3", "4m3", "170,5"},
    };
    for (const auto& args : arg_lists) {
        const ProcessResult expected = run_without_display(args, in_c);
        const ProcessResult actual = run_without_display(args, in_french);
        const std::string shown = args.empty() ? "no arguments" : ::testing::PrintToString(args);
        EXPECT_FALSE(expected.out.empty()) << shown;
        EXPECT_EQ(actual.out, expected.out) << shown;
        EXPECT_EQ(actual.err, expected.err) << shown;
        EXPECT_EQ(actual.exit_code, expected.exit_code) << shown;
    }
}

TEST(CliWriteFailure, AFullDiskIsReportedAndFails)
{
    ProcessOptions options;
    options.stdout_to = StdoutTo::dev_full;
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"128", "170", "--delta"}, {"128"}, {}, {"--help"}, {"--instruments", "128", "170"}}) {
        const ProcessResult result = run_without_display(args, options);
        EXPECT_NE(result.exit_code, 0);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.err, "tempolift : impossible d’écrire sur la sortie standard : plus de place sur le périphérique\n");
    }
}

TEST(CliWriteFailure, AReaderThatLeftEndsTheProgramQuietly)
{
    ProcessOptions options;
    options.stdout_to = StdoutTo::closed_pipe;
    const ProcessResult killed = run_without_display({"128", "48"}, options);
    EXPECT_EQ(killed.signal, SIGPIPE);
    EXPECT_EQ(killed.err, "");

    options.ignore_sigpipe = true;
    const ProcessResult ignored = run_without_display({"128", "48"}, options);
    EXPECT_EQ(ignored.exit_code, 128 + SIGPIPE);
    EXPECT_EQ(ignored.err, "");
}

}  // namespace
}  // namespace tempolift::testing

namespace tempolift::testing {
namespace {

ProcessResult run_with_env(const std::vector<std::string>& args,
                           std::vector<std::pair<std::string, std::string>> env)
{
    ProcessOptions options;
    options.unset_env = display_variables();
    options.set_env = std::move(env);
    return run_process(TEMPOLIFT_EXE, args, options);
}

TEST(CliWithToolkit, TheComparisonNeverOpensTheWindow)
{
    const ProcessResult result = run_with_env({"128", "170", "--delta"}, {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_EQ(result.out, golden("delta_128_170.txt"));
    EXPECT_EQ(result.exit_code, 0);
}

TEST(CliWithToolkit, TheTableOfInstrumentsNeverOpensTheWindow)
{
    const ProcessResult result =
        run_with_env({"--instruments", "128", "170"}, {{"QT_QPA_PLATFORM", "offscreen"}});
    expect_instrument_table(result.out, golden("instruments_128_170.txt"));
    EXPECT_EQ(result.exit_code, 0);
}

TEST(CliWithToolkit, ADisplayWithNoServerMeansTextReports)
{
    const ProcessResult result = run_with_env({"128"}, {{"DISPLAY", ":249"}});
    EXPECT_EQ(result.out, golden("table_128_span12.txt"));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, 0);
}

// What a platform Qt is told to use leads to: a window nobody would see
// counts as no display; a display server is probed; a platform that Qt
// cannot open, or that has no screen, counts as no display too. Whichever,
// the text reports print, with nothing on standard error.
struct PlatformCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> env;
    std::vector<std::string> args;
    std::string out;  // a reference file's name
};

class CliWithPlatform : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(CliWithPlatform, EndsAsTheUserExpects)
{
    const PlatformCase& c = GetParam();
    ProcessOptions options;
    options.unset_env = display_variables();
    options.set_env = c.env;
    options.hang_limit = std::chrono::seconds(20);
    const ProcessResult result = run_process(TEMPOLIFT_EXE, c.args, options);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.out, golden(c.out));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, CliWithPlatform,
    ::testing::Values(
        PlatformCase{"offscreen_table", {{"QT_QPA_PLATFORM", "offscreen"}}, {"128"}, "table_128_span12.txt"},
        PlatformCase{"offscreen_usage", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, "usage.txt"},
        PlatformCase{"minimal_table", {{"QT_QPA_PLATFORM", "minimal"}}, {"128", "24"}, "table_128_span24.txt"},
        PlatformCase{"minimal_with_options", {{"QT_QPA_PLATFORM", "minimal:enable_fonts"}}, {}, "usage.txt"},
        // Named or chosen by default, xcb is the X display, probed alike.
        PlatformCase{"named_xcb_without_server", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":249"}}, {"128"}, "table_128_span12.txt"},
        PlatformCase{"default_xcb_without_server", {{"DISPLAY", ":249"}}, {"128"}, "table_128_span12.txt"},
        PlatformCase{"xcb_then_offscreen", {{"QT_QPA_PLATFORM", "xcb;offscreen"}, {"DISPLAY", ":249"}}, {"128"}, "table_128_span12.txt"},
        // Qt reads the names in any case, and skips empty parts.
        PlatformCase{"upper_case_offscreen", {{"QT_QPA_PLATFORM", "OFFSCREEN"}}, {"128"}, "table_128_span12.txt"},
        PlatformCase{"capitalised_minimal", {{"QT_QPA_PLATFORM", "Minimal"}}, {}, "usage.txt"},
        PlatformCase{"leading_colon_offscreen", {{"QT_QPA_PLATFORM", ":offscreen"}}, {"128"}, "table_128_span12.txt"},
        PlatformCase{"upper_case_xcb_without_server", {{"QT_QPA_PLATFORM", "XCB"}, {"DISPLAY", ":249"}}, {"128"}, "table_128_span12.txt"},
        // A platform Qt has no plugin for is passed over, as Qt passes it
        // over; with none left, the text reports print.
        PlatformCase{"unknown_platform", {{"QT_QPA_PLATFORM", "no-such-platform"}}, {}, "usage.txt"},
        PlatformCase{"unknown_platform_failed_comparison", {{"QT_QPA_PLATFORM", "no-such-platform"}}, {"0", "170", "--delta"}, "usage.txt"},
        PlatformCase{"unknown_then_offscreen", {{"QT_QPA_PLATFORM", "no-such-platform;offscreen"}}, {"128"}, "table_128_span12.txt"},
        PlatformCase{"wayland_without_compositor", {{"QT_QPA_PLATFORM", "wayland"}, {"XDG_RUNTIME_DIR", "/nonexistent"}}, {"128"}, "table_128_span12.txt"},
        // Opens, then has no screen to put the window on.
        PlatformCase{"linuxfb_without_framebuffer", {{"QT_QPA_PLATFORM", "linuxfb:fb=/nonexistent/fb0"}}, {"128"}, "table_128_span12.txt"},
        PlatformCase{"linuxfb_without_framebuffer_usage", {{"QT_QPA_PLATFORM", "linuxfb:fb=/nonexistent/fb0"}}, {}, "usage.txt"},
        // Cannot open without their devices (no DRM, no EGL display here).
        PlatformCase{"eglfs_without_device", {{"QT_QPA_PLATFORM", "eglfs"}}, {"128"}, "table_128_span12.txt"},
        PlatformCase{"minimalegl_without_device", {{"QT_QPA_PLATFORM", "minimalegl"}}, {}, "usage.txt"},
        // Shows Vulkan surfaces only, never a widget: it would run with no
        // window anywhere.
        PlatformCase{"vkkhrdisplay", {{"QT_QPA_PLATFORM", "vkkhrdisplay"}}, {"128"}, "table_128_span12.txt"},
        PlatformCase{"vkkhrdisplay_usage", {{"QT_QPA_PLATFORM", "VkKhrDisplay"}}, {}, "usage.txt"}),
    [](const ::testing::TestParamInfo<PlatformCase>& case_info) { return std::string(case_info.param.name); });

TEST(CliWriteFailure, ANonBlockingPipeWaitsForItsSlowReader)
{
    ProcessOptions options;
    options.stdout_to = StdoutTo::nonblocking_pipe;
    const ProcessResult result = run_without_display({"128", "12287"}, options);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, run_without_display({"128", "12287"}).out);
}

// A window module beside the executable is called only when it exports this
// build's interface version; the one that matches says so on standard
// error, and its status 3 is a window that stopped.
struct ModuleCase {
    const char* library;
    std::string out;
    std::string err;
    int exit_code;
};

class CliWithForeignModule : public ::testing::TestWithParam<ModuleCase> {};

// Runs a copy of the executable with one of the tests' modules beside it in
// place of the window's, and a display named so that it looks for it;
// through refuse_syscalls when some system calls are to be refused.
ProcessResult run_with_module(const std::string& library, const std::vector<std::string>& args,
                              ProcessOptions options = {}, const std::string& refused = {})
{
    // A folder of this run's own, another suite may run the same case at
    // once; removed however the run ends, a failed copy included.
    struct Scratch {
        std::filesystem::path dir;
        ~Scratch()
        {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    } scratch{std::filesystem::path(::testing::TempDir()) / ("with_" + library + "_" + std::to_string(getpid()))};
    const std::filesystem::path& dir = scratch.dir;
    std::filesystem::create_directories(dir);
    const auto copy = std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy_file(TEMPOLIFT_EXE, dir / "tempolift", copy);
    std::filesystem::copy_file(std::string(TEMPOLIFT_FOREIGN_MODULE_DIR) + "/" + library, dir / TEMPOLIFT_MODULE_FILE,
                               copy);
    options.unset_env = display_variables();
    options.set_env = {{"DISPLAY", ":249"}};
    std::vector<std::string> words{refused, dir / "tempolift"};
    words.insert(words.end(), args.begin(), args.end());
    return refused.empty() ? run_process(dir / "tempolift", args, options)
                           : run_process(TEMPOLIFT_REFUSE_SYSCALLS, words, options);
}

TEST_P(CliWithForeignModule, IsCalledOnlyWhenItsVersionMatches)
{
    const ProcessResult result = run_with_module(GetParam().library, {});
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.err, GetParam().err);
    EXPECT_EQ(result.exit_code, GetParam().exit_code);
}

INSTANTIATE_TEST_SUITE_P(
    Modules, CliWithForeignModule,
    ::testing::Values(ModuleCase{"libforeign_gui_unversioned.so", golden("usage.txt"), "", 0},
                      ModuleCase{"libforeign_gui_other_version.so", golden("usage.txt"), "", 0},
                      ModuleCase{"libforeign_gui_this_version.so", "",
                                 "tempolift : la fenêtre s’est arrêtée brutalement\nétat de sortie 3\n"
                                 "foreign module ran\n",
                                 1}),
    [](const ::testing::TestParamInfo<ModuleCase>& case_info) {
        std::string name = case_info.param.library;
        return name.substr(3, name.find('.') - 3);
    });

// The window process writes nothing into the report: a module that prints
// as it loads leaves the table as it is.
TEST(CliWithForeignModule, WritesNothingIntoTheReport)
{
    const ProcessResult result = run_with_module("libforeign_gui_speaking.so", {"128"});
    EXPECT_EQ(result.out, golden("table_128_span12.txt"));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, 0);
}

// A window process that hangs with its memory used up, as Qt and the X
// library can when an allocation fails, is ended: while the display is
// opened, the text report prints; while the window is made, a French line
// and status 1; once the window is closed, status 0, as for any closed
// window. With prlimit refused (a seccomp filter), the limit is read from
// /proc instead. The hang limit is a minute: a hang fails the test.
struct HangCase {
    const char* name;
    const char* library;
    const char* refused;  // system calls refused, or ""
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int exit_code;
};

class CliWithHangingWindow : public ::testing::TestWithParam<HangCase> {};

TEST_P(CliWithHangingWindow, IsEndedWithItsReport)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than these limits allow";
#else
    ProcessOptions options;
    options.address_space_limit = std::uint64_t{256} << 20;
    const ProcessResult result = run_with_module(GetParam().library, GetParam().args, options, GetParam().refused);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_code, GetParam().exit_code);
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.err, GetParam().err);
#endif
}

const std::string window_not_opened = "tempolift : impossible d’ouvrir la fenêtre\nmémoire insuffisante\n";

INSTANTIATE_TEST_SUITE_P(
    Moments, CliWithHangingWindow,
    ::testing::Values(
        HangCase{"opening", "libhanging_gui_opening.so", "", {"128"}, golden("table_128_span12.txt"), "", 0},
        HangCase{"starting", "libhanging_gui_starting.so", "", {}, "", window_not_opened, 1},
        HangCase{"ending", "libhanging_gui_ending.so", "", {}, "", "", 0},
        HangCase{"opening_without_prlimit", "libhanging_gui_opening.so", "prlimit64", {"128"},
                 golden("table_128_span12.txt"), "", 0},
        HangCase{"starting_without_prlimit", "libhanging_gui_starting.so", "prlimit64", {}, "", window_not_opened, 1},
        HangCase{"ending_without_prlimit", "libhanging_gui_ending.so", "prlimit64", {}, "", "", 0}),
    [](const ::testing::TestParamInfo<HangCase>& case_info) { return std::string(case_info.param.name); });

#ifdef TEMPOLIFT_GUI_MODULE
// A damaged window module never takes the program down: a truncated copy,
// or one with a hole in its code, is mapped all the same, and where it lacks
// what the loader touches it kills the window process alone, before that
// process says a window can be shown; a FIFO of its name would keep the
// loader waiting for a writer, and is never loaded.
class CliWithDamagedModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::path(::testing::TempDir()) / ("damaged_module_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::copy_file(TEMPOLIFT_EXE, dir_ / "tempolift");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path module() const { return dir_ / TEMPOLIFT_MODULE_FILE; }

    // With a display named, so that the executable looks for its module.
    ProcessResult run(const std::vector<std::string>& args) const
    {
        ProcessOptions options;
        options.unset_env = display_variables();
        options.set_env = {{"DISPLAY", ":249"}};
        options.hang_limit = std::chrono::seconds(20);
        return run_process(dir_ / "tempolift", args, options);
    }

    void expect_table_without_window(const std::string& what) const
    {
        const ProcessResult result = run({"128", "0"});
        EXPECT_EQ(result.signal, 0) << what;
        EXPECT_EQ(result.out, golden("table_128_span0.txt")) << what;
        EXPECT_EQ(result.err, "") << what;
        EXPECT_EQ(result.exit_code, 0) << what;
    }

private:
    std::filesystem::path dir_;
};

TEST_F(CliWithDamagedModule, ATruncatedModuleIsNoWindow)
{
    const std::string whole = read_file(TEMPOLIFT_GUI_MODULE);
    for (const std::size_t size : {std::size_t{1000}, std::size_t{4096}, std::size_t{65536}, std::size_t{170000},
                                   whole.size() - 1}) {
        std::filesystem::remove(module());
        std::ofstream(module(), std::ios::binary).write(whole.data(), static_cast<std::streamsize>(size));
        expect_table_without_window(std::to_string(size) + " of " + std::to_string(whole.size()) + " bytes");
    }
}

// Files renamed onto the module's path, over and over, while the program
// starts: whichever it finds, it loads the file it checked, or none.
TEST_F(CliWithDamagedModule, AModuleSwappedWhileTheProgramStartsIsNoHarm)
{
    const std::string whole = read_file(TEMPOLIFT_GUI_MODULE);
    const std::filesystem::path good = module().string() + ".good";
    const std::filesystem::path truncated = module().string() + ".truncated";
    std::ofstream(good, std::ios::binary).write(whole.data(), static_cast<std::streamsize>(whole.size()));
    std::ofstream(truncated, std::ios::binary).write(whole.data(), static_cast<std::streamsize>(whole.size() / 3));
    const std::filesystem::path next = module().string() + ".next";
    std::atomic<bool> swapping = true;
    std::thread swapper([&] {
        for (int turn = 0; swapping; ++turn) {
            std::filesystem::remove(next);
            switch (turn % 3) {
            case 0:
                std::filesystem::create_hard_link(good, next);
                break;
            case 1:
                std::filesystem::create_hard_link(truncated, next);
                break;
            default:
                mkfifo(next.c_str(), 0600);
            }
            std::filesystem::rename(next, module());
        }
    });
    for (int run = 0; run < 200; ++run) {
        const ProcessResult result = this->run({"128", "0"});
        EXPECT_EQ(result.signal, 0) << "run " << run;
        EXPECT_EQ(result.out, golden("table_128_span0.txt")) << "run " << run;
        EXPECT_EQ(result.exit_code, 0) << "run " << run;
        if (HasFailure()) {
            break;
        }
    }
    swapping = false;
    swapper.join();
}

// Where a section of an ELF file of this machine's class lies: its offset
// and size, or nothing when it has none of that name.
std::optional<std::pair<off_t, off_t>> elf_section(const std::string& file, const std::string& name)
{
    Elf64_Ehdr header;
    std::memcpy(&header, file.data(), sizeof header);
    const auto section = [&](unsigned i) {
        Elf64_Shdr entry;
        std::memcpy(&entry, file.data() + header.e_shoff + i * header.e_shentsize, sizeof entry);
        return entry;
    };
    const Elf64_Shdr names = section(header.e_shstrndx);
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr entry = section(i);
        if (name == file.c_str() + names.sh_offset + entry.sh_name) {
            return std::pair{static_cast<off_t>(entry.sh_offset), static_cast<off_t>(entry.sh_size)};
        }
    }
    return std::nullopt;
}

// Headers that read well, and code that does not: a hole where the code
// was reads as zeros, which crash whatever runs them.
TEST_F(CliWithDamagedModule, AModuleWhoseCodeIsGoneIsNoWindow)
{
    const std::string whole = read_file(TEMPOLIFT_GUI_MODULE);
    std::ofstream(module(), std::ios::binary).write(whole.data(), static_cast<std::streamsize>(whole.size()));
    const auto code = elf_section(whole, ".text");
    ASSERT_TRUE(code.has_value());
    const int fd = open(module().c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    const int punched = fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, code->first, code->second);
    close(fd);
    if (punched != 0) {
        GTEST_SKIP() << "this file system cannot punch holes";
    }
    expect_table_without_window("a hole in its code");
}

TEST_F(CliWithDamagedModule, AModuleThatIsNoRegularFileIsNoWindow)
{
    ASSERT_EQ(mkfifo(module().c_str(), 0600), 0);
    expect_table_without_window("a FIFO");
    std::filesystem::remove(module());
    std::filesystem::create_directory(module());
    expect_table_without_window("a folder");
    std::filesystem::remove(module());
    std::filesystem::create_symlink("/dev/zero", module());
    expect_table_without_window("a device");
}
#endif

// However far memory runs out, the program ends with a French line and
// status 1, or prints its whole report; never an English line or a signal.
TEST(CliOutOfMemory, SaysSoInFrench)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than these limits allow";
#else
    const std::string whole = run_without_display({"128", "12287"}).out;
    int ran_out = 0;
    for (std::uint64_t kib = 3000; kib <= 12000; kib += 250) {
        ProcessOptions options;
        options.address_space_limit = kib * 1024;
        const ProcessResult result = run_without_display({"128", "12287"}, options);
        if (result.exit_code == 127 && result.err.find("error while loading shared libraries") != std::string::npos) {
            continue;  // too little for the system's loader to map the program at all
        }
        EXPECT_EQ(result.signal, 0) << kib << " KiB: " << result.err;
        if (result.exit_code == 0) {
            EXPECT_EQ(result.out, whole) << kib << " KiB";
            EXPECT_EQ(result.err, "") << kib << " KiB";
        } else {
            ++ran_out;
            EXPECT_EQ(result.err, "tempolift : mémoire insuffisante\n") << kib << " KiB";
            EXPECT_EQ(result.exit_code, 1) << kib << " KiB";
        }
    }
    EXPECT_GT(ran_out, 0) << "no limit made the program run out of memory";
#endif
}

}  // namespace
}  // namespace tempolift::testing
