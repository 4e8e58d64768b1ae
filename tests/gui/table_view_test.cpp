// The table as the keyboard and the eye meet it: the red base row in sight
// after every refill, whole-row selection, copying and moving by rows, the
// width shared by the columns, values too long for their cells.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QToolTip>

#include "gui/shift_table_model.hpp"
#include "gui/shift_table_panel.hpp"
#include "gui/shift_table_view.hpp"
#include "gui/span_box.hpp"
#include "window_fixture.hpp"

namespace tempolift::testing {
namespace {

class TableViewTest : public WindowTest {
protected:
    ShiftTablePanel& panel() { return *window().table_panel(); }
    ShiftTableView& view() { return *panel().table_view(); }

    // The base tempo and the span typed, and Return in the span box.
    void refill(const QString& tempo, const QString& span)
    {
        panel().bpm_entry()->setText(tempo);
        panel().span_box()->set_text_value(span);
        QTest::keyClick(panel().span_box(), Qt::Key_Return);
    }

    void focus_table()
    {
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        view().setFocus(Qt::TabFocusReason);
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&view(), key, modifiers);
    }

    int first_shown_row() { return view().rowAt(0); }
    int shown_rows() { return view().viewport()->height() / ShiftTableView::row_height; }

    // How far the base row is from the middle of the view, in rows: 0 when
    // as many rows show above it as below, 1 when the count is even.
    int base_row_off_centre()
    {
        const int base = panel().table_model()->base_row();
        const int above = base - first_shown_row();
        const int below = first_shown_row() + shown_rows() - 1 - base;
        EXPECT_GE(above, 0);
        EXPECT_GE(below, 0);
        return std::abs(above - below);
    }
};

TEST_F(TableViewTest, TheBaseRowIsCentredAtStartAndAfterEveryRefill)
{
    EXPECT_LE(base_row_off_centre(), 1);
    // Scrolled to the end of a long table, then refilled: back in the middle.
    refill("128", "100");
    EXPECT_LE(base_row_off_centre(), 1);
    focus_table();
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(first_shown_row() + shown_rows(), 201);
    refill("128", "12");
    EXPECT_LE(base_row_off_centre(), 1);
    EXPECT_EQ(view().rowViewportPosition(first_shown_row()), 0) << "by whole rows";
    // A table that fits shows from its first row.
    refill("128", "3");
    EXPECT_EQ(first_shown_row(), 0);
}

TEST_F(TableViewTest, TheBaseRowStaysCentredThroughResizesUntilTheUserScrolls)
{
    for (const int height : {560, 900, 700}) {
        window().resize(620, height);
        QApplication::processEvents();
        EXPECT_LE(base_row_off_centre(), 1) << height;
    }
    focus_table();
    press(Qt::Key_Home);
    window().resize(620, 650);
    QApplication::processEvents();
    EXPECT_EQ(first_shown_row(), 0);
}

TEST_F(TableViewTest, TheColumnsShareTheWholeWidth)
{
    for (const int width : {620, 800, 1200}) {
        window().resize(width, 700);
        QApplication::processEvents();
        const QHeaderView& heading = *view().horizontalHeader();
        EXPECT_EQ(heading.length(), view().viewport()->width()) << width;
        // In the proportions of 80, 130, 120 and 140.
        EXPECT_NEAR(heading.sectionSize(3) * 80.0 / heading.sectionSize(0), 140.0, 3.0) << width;
    }
}

TEST_F(TableViewTest, TheKeyboardSelectsCopiesAndMovesByRows)
{
    const ShiftTableModel& model = *panel().table_model();
    focus_table();
    // The table takes the keyboard with its current row, the base row, selected.
    EXPECT_EQ(view().selected_rows(), QList<int>{12});

    press(Qt::Key_Down);
    press(Qt::Key_Down, Qt::ShiftModifier);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "semitones\tratio\tpitch%\tbpm\n+1\t1.059463\t+5.95%\t135.61\n+2\t1.122462\t+12.25%\t143.68");

    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view().selected_rows().size(), 25);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), model.tab_separated_text());

    press(Qt::Key_Home);
    EXPECT_EQ(view().selected_rows(), QList<int>{0});
    EXPECT_EQ(first_shown_row(), 0);
    press(Qt::Key_End);
    EXPECT_EQ(view().selected_rows(), QList<int>{24});
    EXPECT_EQ(first_shown_row() + shown_rows(), 25);
}

TEST_F(TableViewTest, AValueTooLongForItsCellKeepsItsMagnitudeAndShowsWholeInATooltip)
{
    refill("1e300", "1");
    ASSERT_EQ(panel().table_model()->rowCount(), 3);
    const auto tooltip_over = [&](int row, int column) {
        const QPoint centre = view().visualRect(panel().table_model()->index(row, column)).center();
        QHelpEvent help(QEvent::ToolTip, centre, view().viewport()->mapToGlobal(centre));
        QApplication::sendEvent(view().viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const QString tempo = panel().table_model()->index(1, 3).data().toString();
    ASSERT_GT(tempo.size(), 300);
    EXPECT_EQ(tooltip_over(1, 0), QString()) << "a short value needs no tooltip";
    // Whole, in lines that fit within the screen.
    const QString tooltip = tooltip_over(1, 3);
    EXPECT_EQ(QString(tooltip).remove('\n'), tempo);
    EXPECT_GT(tooltip.count('\n'), 2);
    const QFontMetrics metrics(QToolTip::font());
    for (const QString& line : tooltip.split('\n')) {
        EXPECT_LE(metrics.horizontalAdvance(line), view().screen()->availableGeometry().width() / 2);
    }

    // In its cell, its first digits and its last ones with the decimals, an
    // ellipsis between: not a short number.
    const QStyleOptionViewItem option = [&] {
        QStyleOptionViewItem o;
        o.initFrom(view().viewport());
        return o;
    }();
    const QRect cell = view().visualRect(panel().table_model()->index(1, 3));
    const QString shown = option.fontMetrics.elidedText(tempo, view().textElideMode(), cell.width() - 8);
    EXPECT_TRUE(shown.startsWith(tempo.left(4))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(tempo.right(6))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
}

}  // namespace
}  // namespace tempolift::testing
