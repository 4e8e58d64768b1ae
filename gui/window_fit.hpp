#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace tempolift {

// Room a desktop's title bar and borders are assumed to take around a window
// not yet shown, when the window system cannot say yet.
inline const QMargins assumed_window_frame{8, 40, 8, 8};

// The size a window opens at: the size it prefers, made smaller where the
// screen's available area (less the window's frame) cannot hold it, never
// below the least its layout needs.
QSize opening_size(QSize preferred, QSize least, const QRect& available, const QMargins& frame);

// Where a window of the size `opening` opens, as the top left of its frame:
// the frame centred in the available area, but never above or left of it,
// so that its title bar stays in reach.
QPoint opening_position(QSize opening, const QRect& available, const QMargins& frame);

}  // namespace tempolift
