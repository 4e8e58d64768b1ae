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
    // The window's own background comes from the palette; the style sheet
    // colours everything in it, and the message boxes it opens as well.
    QPalette black = palette();
    black.setColor(QPalette::Window, QColor(QLatin1String(palette::background)));
    setPalette(black);
    setAutoFillBackground(true);
    setStyleSheet(palette::window_style_sheet());

    banner_ = new HeaderBanner(this);
    banner_->_load_header_image(image_path);

    table_panel_ = new ShiftTablePanel(this);
    // The table panel grows no taller than its natural height (16 rows); the
    // comparison below takes the rest, and in a short window the table gives
    // up rows before the comparison's report is cut.
    table_panel_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    table_panel_->do_calc_table();

    comparison_panel_ = new ComparisonPanel(table_panel_->bpm_entry(), this);
    connect(table_panel_->bpm_entry(), &QLineEdit::textChanged, comparison_panel_, &ComparisonPanel::sync_bottom);
    comparison_panel_->do_calc_delta();

    // Outer margins of stacked blocks add up: 12 around the window's edge,
    // 12 + 6 between banner and table, 6 + 6 between the two frames.
    auto* blocks = new QVBoxLayout(this);
    blocks->setSizeConstraint(QLayout::SetNoConstraint);  // resizable at will, no minimum size
    blocks->setContentsMargins(12, 12, 12, 12);
    blocks->setSpacing(0);
    blocks->addWidget(banner_);
    blocks->addSpacing(18);
    blocks->addWidget(table_panel_, 0);
    blocks->addSpacing(12);
    blocks->addWidget(comparison_panel_, 1);
}

}  // namespace tempolift
