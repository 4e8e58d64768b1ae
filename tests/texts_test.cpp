#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "calc/texts.hpp"

namespace tempolift {
namespace {

TEST(TextsTest, WithoutAccessKeyLeavesOutTheMarksAlone)
{
    // Each text, and the text shown without the marks.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"&Base BPM", "Base BPM"},
        {"Ca&lculer Δ", "Calculer Δ"},        // the mark before a letter after others
        {"BPM de &départ", "BPM de départ"},  // before a letter of two bytes
        {"Tom && Jerry", "Tom & Jerry"},      // "&&" is a & itself
        {"&&&x", "&x"},
        {"end&", "end"},
        {"Décalages", "Décalages"},
        {"", ""},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(without_access_key(text), shown) << text;
    }
}

}  // namespace
}  // namespace tempolift
