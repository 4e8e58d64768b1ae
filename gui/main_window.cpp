#include "main_window.hpp"

#include <QBoxLayout>
#include <QLineEdit>

#include "comparison_panel.hpp"
#include "header_banner.hpp"
#include "palette.hpp"
#include "shift_table_panel.hpp"

namespace tempolift {

MainWindow::MainWindow(const QString& image_path, QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("BPM ↔ Demi-tons + Delta"));
    resize(620, 700);
    // The black background comes from the palette rather than a style sheet,
    // which would spread to the message boxes this window owns.
    QPalette black = palette();
    black.setColor(QPalette::Window, QColor(QLatin1String(palette::background)));
    setPalette(black);
    setAutoFillBackground(true);

    const QString style = palette::panel_style_sheet();
    banner_ = new HeaderBanner(this);
    banner_->setStyleSheet(style);
    banner_->_load_header_image(image_path);

    table_panel_ = new ShiftTablePanel(this);
    table_panel_->setStyleSheet(style);
    // The table panel grows no taller than its natural height (16 rows); the
    // comparison below takes the rest, and in a short window the table gives
    // up rows before the comparison's report is cut.
    table_panel_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    table_panel_->do_calc_table();

    comparison_panel_ = new ComparisonPanel(table_panel_->bpm_entry(), this);
    comparison_panel_->setStyleSheet(style);
    connect(table_panel_->bpm_entry(), &QLineEdit::textChanged, comparison_panel_, &ComparisonPanel::sync_bottom);
    comparison_panel_->do_calc_delta();

    // Outer margins of stacked blocks add up: 12 around the window's edge,
    // 12 + 6 between banner and table, 6 + 6 between the two frames.
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);  // resizable at will, no minimum size
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(0);
    layout->addWidget(banner_);
    layout->addSpacing(18);
    layout->addWidget(table_panel_, 0);
    layout->addSpacing(12);
    layout->addWidget(comparison_panel_, 1);
}

}  // namespace tempolift
