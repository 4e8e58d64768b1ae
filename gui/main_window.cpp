#include "main_window.hpp"

#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QLineEdit>
#include <QScreen>

#include "comparison_panel.hpp"
#include "failure_text.hpp"
#include "header_banner.hpp"
#include "palette.hpp"
#include "shift_table_panel.hpp"
#include "window_fit.hpp"

namespace tempolift {
namespace {

// A plain top-level widget reads as a "filler" to screen readers; this one
// is the application's frame, named by its title.
QAccessibleInterface* accessible_main_window(const QString& class_name, QObject* object)
{
    if (class_name == QLatin1String("tempolift::MainWindow") && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    return nullptr;
}

}  // namespace

MainWindow::MainWindow(const QString& image_path, QWidget* parent) : QWidget(parent)
{
    QAccessible::installFactory(accessible_main_window);  // once: Qt keeps no duplicates
    setWindowTitle(QStringLiteral("BPM ↔ Demi-tons + Delta"));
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
    connect(table_panel_->bpm_entry(), &QLineEdit::textChanged, comparison_panel_, [this](const QString& text) {
        showing_failures(this, "Erreur copie", [&] { comparison_panel_->sync_bottom(text); });
    });
    comparison_panel_->do_calc_delta();

    // Outer margins of stacked blocks add up: 12 around the window's edge,
    // 12 + 6 between banner and table, 6 + 6 between the two frames. The
    // layout's own minimum is the window's: smaller, controls would overlap.
    auto* blocks = new QVBoxLayout(this);
    blocks->setContentsMargins(12, 12, 12, 12);
    blocks->setSpacing(0);
    blocks->addWidget(banner_);
    blocks->addSpacing(18);
    blocks->addWidget(table_panel_, 0);
    blocks->addSpacing(12);
    blocks->addWidget(comparison_panel_, 1);

    // 620 by 700 where the screen has room; on a smaller one the table gives
    // up rows so that the whole window, the comparison's answers included,
    // stays in sight. (A platform without a screen fails when the window is
    // shown.)
    QSize opening(620, 700);
    if (const QScreen* shown_on = screen()) {
        opening = opening_size(opening, minimumSizeHint(), shown_on->availableGeometry(), assumed_window_frame);
    }
    resize(opening);

    // Typing a tempo at once replaces the default one.
    table_panel_->bpm_entry()->selectAll();
    table_panel_->bpm_entry()->setFocus(Qt::OtherFocusReason);
}

}  // namespace tempolift
