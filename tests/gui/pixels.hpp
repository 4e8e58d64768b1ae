#pragma once

#include <QColor>
#include <QImage>

namespace tempolift::testing {

// Relative luminance and contrast ratio as WCAG 2.1 defines them.
double relative_luminance(const QColor& colour);
double contrast_ratio(const QColor& one, const QColor& other);

// The colour most pixels of the image have.
QColor most_frequent_colour(const QImage& image);

// What changed between two pictures of the same widget: the colour most of
// the changed pixels had before and have after, the pixel count, and how far
// the changed pixel that stands out most from the new colour goes.
struct Change {
    int pixels = 0;
    QColor before;
    QColor after;
    double strongest_against_after = 1.0;  // contrast of the changed pixel farthest from `after`
    int standing_out = 0;                  // changed pixels with 3:1 or more against their old colour
};
Change change_between(const QImage& before, const QImage& after);

}  // namespace tempolift::testing
