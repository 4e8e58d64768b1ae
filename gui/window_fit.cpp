#include "window_fit.hpp"

#include <algorithm>

namespace tempolift {

QSize opening_size(QSize preferred, QSize least, const QRect& available, const QMargins& frame)
{
    const QSize room = available.marginsRemoved(frame).size();
    // The least size comes last, so it wins: preferred 1000, room 800, least 900 gives 900.
    return preferred.boundedTo(room).expandedTo(least);
}

QPoint opening_position(QSize opening, const QRect& available, const QMargins& frame)
{
    const QSize outer = opening.grownBy(frame);
    return {available.left() + std::max(0, (available.width() - outer.width()) / 2),
            available.top() + std::max(0, (available.height() - outer.height()) / 2)};
}

}  // namespace tempolift
