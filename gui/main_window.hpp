#pragma once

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

private:
    HeaderBanner* banner_;
    ShiftTablePanel* table_panel_;
    ComparisonPanel* comparison_panel_;
};

}  // namespace tempolift
