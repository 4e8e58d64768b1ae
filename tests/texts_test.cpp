#include <gtest/gtest.h>

#include "calc/texts.hpp"

namespace tempolift {
namespace {

TEST(TextsTest, WithoutAccessKeyLeavesOutTheMarksAlone)
{
    const struct {
        std::string_view text;
        std::string_view shown;
    } cases[] = {
        {"&Base BPM", "Base BPM"},
        {"Ca&lculer Δ", "Calculer Δ"},      // the mark before a letter after others
        {"BPM de &départ", "BPM de départ"},  // before a letter of two bytes
        {"Tom && Jerry", "Tom & Jerry"},      // "&&" is a & itself
        {"&&&x", "&x"},
        {"end&", "end"},
        {"Décalages", "Décalages"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(without_access_key(c.text), c.shown) << c.text;
    }
}

}  // namespace
}  // namespace tempolift
