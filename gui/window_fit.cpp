/*
 * Bounds width and height separately.
 */
#include "window_fit.hpp"

namespace tempolift {

QSize opening_size(QSize preferred, QSize least, const QRect& available, const QMargins& frame)
{
    const QSize room = available.marginsRemoved(frame).size();
    // The least size comes last, so it wins: preferred 1000, room 800, least 900 gives 900.
    return preferred.boundedTo(room).expandedTo(least);
}

}  // namespace tempolift
