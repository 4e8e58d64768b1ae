/*
 * Turns pictures of widgets into numbers and colours that tests can compare. Pixels are read as
 * RGB32, so transparency plays no part, and tallied by exact colour in ordered maps. Comparing two
 * pictures builds on the contrast ratio, which rests on the luminance, which rests on one channel
 * made linear. Nothing is kept between calls.
 */
#include "pixels.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace tempolift::testing {
namespace {

double linear(int channel)
{
    // The curve is straight near black and a power above: channel 10 gives 0.0392 and is divided
    // by 12.92, channel 11 gives 0.0431 and takes the power.
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

QRgb most_frequent(const std::map<QRgb, int>& counts)
{
    // On a tie the first entry wins, which in this ordered map is the smallest colour value, so
    // the result does not depend on pixel order. An empty map yields 0, which QColor turns into
    // opaque black.
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? QRgb{} : most->first;
}

}  // namespace

double relative_luminance(const QColor& colour)
{
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

double contrast_ratio(const QColor& one, const QColor& other)
{
    const double a = relative_luminance(one);
    const double b = relative_luminance(other);
    // Lighter over darker, so the arguments may come in either order. The 0.05 keeps black from
    // dividing by zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor most_frequent_colour(const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            ++counts[pixels.pixel(x, y)];
        }
    }
    return QColor(most_frequent(counts));
}

Change change_between(const QImage& before, const QImage& after)
{
    const QImage old_pixels = before.convertToFormat(QImage::Format_RGB32);
    const QImage new_pixels = after.convertToFormat(QImage::Format_RGB32);
    Change change;
    // Pictures of different sizes cannot be matched pixel by pixel: the result has a count of 0
    // and invalid colours. Equal pictures also count 0, but their two colours come out black, from
    // the empty maps.
    if (old_pixels.size() != new_pixels.size()) {
        return change;
    }
    std::map<QRgb, int> old_counts;
    std::map<QRgb, int> new_counts;
    for (int y = 0; y < new_pixels.height(); ++y) {
        for (int x = 0; x < new_pixels.width(); ++x) {
            const QRgb was = old_pixels.pixel(x, y);
            const QRgb is = new_pixels.pixel(x, y);
            if (was != is) {
                ++change.pixels;
                ++old_counts[was];
                ++new_counts[is];
                change.standing_out += contrast_ratio(QColor(was), QColor(is)) >= 3.0 ? 1 : 0;
            }
        }
    }
    change.before = QColor(most_frequent(old_counts));
    change.after = QColor(most_frequent(new_counts));
    // Needs `after` settled first. One look at each distinct new colour is enough, as its count
    // does not alter its contrast; with no changed pixel the value stays 1.0.
    for (const auto& [colour, count] : new_counts) {
        change.strongest_against_after = std::max(change.strongest_against_after,
                                                  contrast_ratio(QColor(colour), change.after));
    }
    return change;
}

}  // namespace tempolift::testing
