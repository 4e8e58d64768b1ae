#include "main_window.hpp"

#include <algorithm>

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>

#include "calc/texts.hpp"
#include "comparison_panel.hpp"
#include "controls.hpp"
#include "header_banner.hpp"
#include "message_box.hpp"
#include "palette.hpp"
#include "result_area.hpp"
#include "shift_table_panel.hpp"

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

// The application's windows as screen readers walk them, an open menu
// among them: Qt leaves every popup out, and a screen reader then found the
// table's menu nowhere.
class AccessibleApplication : public QAccessibleApplication {
public:
    int childCount() const override { return QAccessibleApplication::childCount() + int(open_menus().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const int windows = QAccessibleApplication::childCount();
        const QList<QMenu*> menus = open_menus();
        if (index >= windows && index - windows < menus.size()) {
            return QAccessible::queryAccessibleInterface(menus[index - windows]);
        }
        return QAccessibleApplication::child(index);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int window = QAccessibleApplication::indexOfChild(child);
        if (window >= 0 || child == nullptr) {
            return window;
        }
        const auto menu = open_menus().indexOf(qobject_cast<QMenu*>(child->object()));
        return menu >= 0 ? QAccessibleApplication::childCount() + int(menu) : -1;
    }

private:
    static QList<QMenu*> open_menus()
    {
        QList<QMenu*> menus;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* menu = qobject_cast<QMenu*>(window); menu != nullptr && menu->isVisible()) {
                menus.append(menu);
            }
        }
        return menus;
    }
};

QAccessibleInterface* accessible_application(const QString& class_name, QObject* object)
{
    return class_name == QLatin1String("QApplication") && object == qApp ? new AccessibleApplication : nullptr;
}

}  // namespace

QSize MainWindow::opening_size(QSize preferred, QSize least, const QRect& available, const QMargins& frame)
{
    const QSize room = available.marginsRemoved(frame).size();
    return preferred.boundedTo(room).expandedTo(least);
}

QPoint MainWindow::opening_position(QSize opening, const QRect& available, const QMargins& frame)
{
    const QSize outer = opening.grownBy(frame);
    return {available.left() + std::max(0, (available.width() - outer.width()) / 2),
            available.top() + std::max(0, (available.height() - outer.height()) / 2)};
}

MainWindow::MainWindow(const QString& image_path, QWidget* parent) : QWidget(parent)
{
    QAccessible::installFactory(accessible_main_window);  // once: Qt keeps no duplicates
    QAccessible::installFactory(accessible_application);
    setWindowTitle(QString::fromUtf8(text_named("window_title")));
    // The window's colours, which every widget in it inherits.
    const QPalette colours = palette::window_palette(palette());
    setPalette(colours);
    setAutoFillBackground(true);

    banner_ = new HeaderBanner(this);
    banner_->_load_header_image(image_path);

    table_panel_ = new ShiftTablePanel(this);
    // The table takes every pixel of height the window has beyond the
    // comparison's report; in a short window it gives up rows before the
    // report is cut.
    table_panel_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    table_panel_->do_calc_table();

    comparison_panel_ = new ComparisonPanel(table_panel_->bpm_entry(), this);
    comparison_panel_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    connect(table_panel_->bpm_entry(), &QLineEdit::textChanged, comparison_panel_, [this](const QString& text) {
        showing_failures(this, text_named("update_failure_title"), [&] { comparison_panel_->sync_bottom(text); });
    });
    comparison_panel_->do_calc_delta();

    // Outer margins of stacked blocks add up: 12 around the window's edge,
    // 12 + 6 between banner and table, 6 + 6 between the two frames. The
    // layout's own minimum is the window's: smaller, controls would overlap.
    auto* blocks = new QVBoxLayout;
    blocks->setContentsMargins(12, 12, 12, 12);
    blocks->setSpacing(0);
    blocks->addWidget(banner_);
    blocks->addSpacing(18);
    blocks->addWidget(table_panel_, 1);
    blocks->addSpacing(12);
    blocks->addWidget(comparison_panel_, 0);

    // 620 by 700 where the screen has room. On a smaller one the table gives
    // up rows so that the whole window, the comparison's answers included,
    // stays in sight; on a screen too short even for that, the report gives
    // up lines too, which it then scrolls; and on one too small for the
    // least of all that (a small laptop's screen at twice the scale), the
    // whole window scrolls. (A platform without a screen fails when the
    // window is shown.)
    QSize opening(620, 700);
    const QScreen* shown_on = screen();
    const QRect available = shown_on != nullptr ? shown_on->availableGeometry() : QRect();
    const QSize room = available.marginsRemoved(assumed_frame).size();
    bool scrolls = false;
    if (shown_on != nullptr) {
        ResultArea& report = *comparison_panel_->result_area();
        const int short_by = blocks->minimumSize().height() - room.height();
        if (short_by > 0) {
            const int line = report.fontMetrics().lineSpacing();
            report.set_fewest_lines(ResultArea::report_lines - (short_by + line - 1) / line);
            // The layouts keep the sizes they read: read them again.
            comparison_panel_->layout()->invalidate();
            comparison_panel_->updateGeometry();
            blocks->invalidate();
        }
        const QSize least = blocks->minimumSize();
        scrolls = least.width() > room.width() || least.height() > room.height();
    }
    if (scrolls) {
        // Black behind the blocks too; Tab, not a click, brings the keyboard
        // into view (the scroll area follows it).
        auto* body = new QWidget;
        body->setAccessibleName(QString::fromUtf8(text_named("window_body_name")));
        body->setPalette(colours);
        body->setAutoFillBackground(true);
        body->setLayout(blocks);
        auto* scroller = new QScrollArea(this);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setFocusPolicy(Qt::NoFocus);
        scroller->setWidgetResizable(true);
        scroller->setWidget(body);
        scroller->setAccessibleName(QString::fromUtf8(text_named("window_scroller_name")));
        name_scroll_area_parts(scroller, text_named("of_the_window"));
        // The report scrolls inside itself to its caret, and the window
        // follows: the whole report in sight (the window has room for it),
        // so that the keyboard reaches its last lines.
        ResultArea* report = comparison_panel_->result_area();
        connect(report, &QPlainTextEdit::cursorPositionChanged, scroller, [scroller, report] {
            if (report->hasFocus()) {
                const QPoint top_left = report->mapTo(scroller->widget(), QPoint(0, 0));
                scroller->ensureVisible(top_left.x(), top_left.y() + report->height(), 0, 0);
                scroller->ensureVisible(top_left.x(), top_left.y(), 0, 0);
            }
        });
        auto* whole = new QVBoxLayout(this);
        whole->setContentsMargins(0, 0, 0, 0);
        whole->addWidget(scroller);
    } else {
        setLayout(blocks);
    }
    if (shown_on != nullptr) {
        opening = opening_size(opening, minimumSizeHint(), available, assumed_frame);
    }
    resize(opening);
#ifdef Q_OS_WIN
    // Windows puts a window that asks for no place near the screen's top
    // left, and Qt centres it only while it takes less than 8/9 of the
    // screen's width and height, which it does not at 1.5 times on a 1280 by
    // 1024 screen. (Elsewhere the window manager places it.)
    if (shown_on != nullptr) {
        move(opening_position(opening, available, assumed_frame));
    }
#endif

    // Typing a tempo at once replaces the default one.
    table_panel_->bpm_entry()->selectAll();
    table_panel_->bpm_entry()->setFocus(Qt::OtherFocusReason);
}

}  // namespace tempolift
