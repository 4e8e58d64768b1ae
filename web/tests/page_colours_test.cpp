// The page's colours are the window's: the page's style sheet (in
// index.html) names each colour the window's palette is drawn with, with
// the same value, and no other; its rules write none of their own; and the
// page's theme colour, in index.html and the manifest, is the window's
// background.
//
// Environment: TEMPOLIFT_SITE (build-web/site, which make web writes).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "palette_colours.hpp"

namespace {

std::string site_file(const char* name)
{
    const char* site = std::getenv("TEMPOLIFT_SITE");
    if (site == nullptr) {
        ADD_FAILURE() << "TEMPOLIFT_SITE is not set (run through ctest; make web writes the site)";
        return {};
    }
    std::ifstream file(std::string(site) + "/" + name);
    EXPECT_TRUE(file) << site << "/" << name;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A colour as #rrggbb, the form of either length the lists and files use.
std::string long_form(const std::string& colour)
{
    if (colour.size() != 4) {
        return colour;
    }
    std::string doubled = "#";
    for (const char digit : colour.substr(1)) {
        doubled += std::string(2, digit);
    }
    return doubled;
}

TEST(PageColours, AreTheWindowsEveryOne)
{
    const std::string page_file = site_file("index.html");
    const std::size_t style_start = page_file.find("<style>");
    const std::size_t style_end = page_file.find("</style>");
    ASSERT_NE(style_start, std::string::npos);
    ASSERT_NE(style_end, std::string::npos);
    const std::string style = page_file.substr(style_start, style_end - style_start);
    const std::size_t root = style.find(":root {");
    ASSERT_NE(root, std::string::npos);
    const std::size_t root_end = style.find('}', root);
    std::map<std::string, std::string> page;
    const std::regex property("--([a-z-]+): *([^;]+);");
    const std::string root_block = style.substr(root, root_end - root);
    for (std::sregex_iterator it(root_block.begin(), root_block.end(), property), end; it != end; ++it) {
        page[(*it)[1]] = (*it)[2];
    }
    std::map<std::string, std::string> window;
    for (const auto& [name, value] : tempolift::palette::every_colour) {
        window[std::regex_replace(name, std::regex("_"), "-")] = value;
    }
    EXPECT_EQ(page, window);

    // The rules take their colours from those properties alone.
    const std::string rules = style.substr(0, root) + style.substr(root_end);
    std::smatch written;
    EXPECT_FALSE(std::regex_search(rules, written, std::regex("#[0-9a-fA-F]{3,8}\\b"))) << written.str();
}

TEST(PageColours, ThemeIsTheWindowsBackground)
{
    const std::string background = long_form(tempolift::palette::background);
    EXPECT_NE(site_file("index.html").find("<meta name=\"theme-color\" content=\"" + background + "\">"),
              std::string::npos);
    const std::string manifest = site_file("manifest.webmanifest");
    EXPECT_NE(manifest.find("\"background_color\": \"" + background + "\""), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("\"theme_color\": \"" + background + "\""), std::string::npos) << manifest;
}

}  // namespace
