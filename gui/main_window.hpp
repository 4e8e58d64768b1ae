#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace tempolift {

class ComparisonPanel;
class HeaderBanner;
class ShiftTablePanel;

// The one window: the header banner above the shift-table panel and the
// tempo-comparison panel, each computed once with the defaults.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(const QString& image_path, QWidget* parent = nullptr);

    HeaderBanner* banner() const { return banner_; }
    ShiftTablePanel* table_panel() const { return table_panel_; }
    ComparisonPanel* comparison_panel() const { return comparison_panel_; }

    // Room a desktop's title bar and borders are assumed to take around a
    // window not yet shown, when the window system cannot say yet.
    static inline const QMargins assumed_frame{8, 40, 8, 8};

    // The size a window opens at: the size it prefers, made smaller where the
    // screen's available area (less the window's frame) cannot hold it, never
    // below the least its layout needs.
    static QSize opening_size(QSize preferred, QSize least, const QRect& available, const QMargins& frame);

    // Where a window of the size `opening` opens, as the top left of its
    // frame: the frame centred in the available area, but never above or left
    // of it, so that its title bar stays in reach.
    static QPoint opening_position(QSize opening, const QRect& available, const QMargins& frame);

private:
    HeaderBanner* banner_;
    ShiftTablePanel* table_panel_;
    ComparisonPanel* comparison_panel_;
};

}  // namespace tempolift
