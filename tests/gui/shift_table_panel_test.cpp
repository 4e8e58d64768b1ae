#include <gtest/gtest.h>

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "calc/decisions.hpp"
#include "gui/comparison_panel.hpp"
#include "gui/palette.hpp"
#include "gui/result_area.hpp"
#include "gui/shift_table_model.hpp"
#include "gui/shift_table_panel.hpp"
#include "gui/span_box.hpp"
#include "window_fixture.hpp"

namespace tempolift::testing {
namespace {

class ShiftTablePanelTest : public WindowTest {
protected:
    ShiftTablePanel& panel() { return *window().table_panel(); }
    // Changes the box's text without refilling, so a test that wants new rows must press Return or
    // the button afterwards.
    void set_span(const QString& text) { panel().span_box()->set_text_value(text); }
    void press_return_in_span() { QTest::keyClick(panel().span_box(), Qt::Key_Return); }
};

TEST_F(ShiftTablePanelTest, StartsWithTheDefaultTableAndARedBaseRow)
{
    const QStringList rows = table_rows(window());
    ASSERT_EQ(rows.size(), 25);
    EXPECT_EQ(rows.front(), "-12 0.500000 -50.00% 64");
    EXPECT_EQ(rows[12], "0 1.000000 0.00% 128");
    EXPECT_EQ(rows.back(), "+12 2.000000 +100.00% 256");
    const ShiftTableModel& model = *panel().table_model();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QVariant colour = model.data(model.index(row, 2), Qt::ForegroundRole);
        if (row == 12) {
            EXPECT_EQ(colour.value<QColor>(), QColor(QLatin1String(palette::base_row)));
        } else {
            EXPECT_FALSE(colour.isValid()) << row;
        }
    }
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Δ st");
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "BPM");
}

TEST_F(ShiftTablePanelTest, OnlyTheRowForZeroIsRedWhateverTheSpan)
{
    const ShiftTableModel& model = *panel().table_model();
    for (const int span : {1, 24}) {
        set_span(QString::number(span));
        press_return_in_span();
        ASSERT_EQ(model.rowCount(), 2 * span + 1) << span;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QVariant colour = model.data(model.index(row, 0), Qt::ForegroundRole);
            if (row == span) {
                EXPECT_EQ(colour.value<QColor>(), QColor(QLatin1String(palette::base_row))) << span;
            } else {
                EXPECT_FALSE(colour.isValid()) << span << ": row " << row;
            }
        }
    }
}

TEST_F(ShiftTablePanelTest, InvalidBaseShowsTheBoxAndKeepsTheTable)
{
    const QStringList before = table_rows(window());
    for (const char* text : {"", "0", "-128", "abc", "inf", "nan", "1e400", "128,5,0", "1,000.5"}) {
        panel().bpm_entry()->setText(QString::fromUtf8(text));
        const auto box = capture_message_box([&] { panel().calc_button()->click(); });
        SCOPED_TRACE(text);
        expect_box(box, QMessageBox::Critical, "BPM invalide", "Entre un BPM positif (ex: 128 ou 172.5).");
        EXPECT_EQ(table_rows(window()), before) << text;
    }
}

TEST_F(ShiftTablePanelTest, DecimalCommaIsAccepted)
{
    // The spaces around the number are accepted as well. With 12.5 read, the row above the base is
    // 12.5 × 1.059463 = 13.243, shown as 13.24.
    panel().bpm_entry()->setText(" 12,5 ");
    set_span("1");
    EXPECT_FALSE(capture_message_box([&] { panel().calc_button()->click(); }));
    EXPECT_EQ(table_rows(window()), QStringList({"-1 0.943874 -5.61% 11.80", "0 1.000000 0.00% 12.50",
                                                 "+1 1.059463 +5.95% 13.24"}));
}

TEST_F(ShiftTablePanelTest, ArrowsStepWithinTheirRangeAndRefillNothing)
{
    SpanBox& span = *panel().span_box();
    // From 12, eleven steps down reach 1, and one more is held there. The table keeps its 25 rows
    // until Return, which makes 2 × 1 + 1 = 3.
    span.stepBy(-11);
    EXPECT_EQ(span.text_value(), "1");
    span.stepBy(-1);
    EXPECT_EQ(span.text_value(), "1");
    EXPECT_EQ(table_rows(window()).size(), 25);
    press_return_in_span();
    EXPECT_EQ(table_rows(window()).size(), 3);

    // 1 + 100 would be 101; the upper end holds it at 48.
    span.stepBy(100);
    EXPECT_EQ(span.text_value(), "48");
}

TEST_F(ShiftTablePanelTest, ArrowsStepFromTheShownValueHeldIntoTheirRange)
{
    // Up and Down as the keyboard and the arrow buttons give them, so an arrow
    // the box counts as unable to step shows here too.
    const struct {
        // The expected values follow from dropping the fraction, stepping, then holding the result
        // to 1..48: 12.7 becomes 12, then 13. Holding before the step would turn 100 with Down
        // into 47, not 48. Unreadable text ends at 1 with either arrow. The longest numbers lie at
        // or beyond the ends of a signed 64-bit integer, where a plain conversion or a step could
        // overflow.
        const char* shown;
        Qt::Key key;
        const char* after;
    } cases[] = {{"12", Qt::Key_Up, "13"},   {"12", Qt::Key_Down, "11"},  {"0", Qt::Key_Up, "1"},
                 {"0", Qt::Key_Down, "1"},   {"-3", Qt::Key_Up, "1"},     {"-3", Qt::Key_Down, "1"},
                 {"100", Qt::Key_Down, "48"}, {"100", Qt::Key_Up, "48"},  {"49", Qt::Key_Down, "48"},
                 {"48", Qt::Key_Up, "48"},   {"1", Qt::Key_Down, "1"},    {"12.7", Qt::Key_Up, "13"},
                 {"abc", Qt::Key_Up, "1"},   {"abc", Qt::Key_Down, "1"},  {"", Qt::Key_Up, "1"},
                 {"1e30", Qt::Key_Down, "48"}, {"-1e30", Qt::Key_Up, "1"}, {"9223372036854775807", Qt::Key_Up, "48"},
                 {"9223372036854775808.5", Qt::Key_Down, "48"}, {"-9223372036854775808.5", Qt::Key_Up, "1"}};
    SpanBox& span = *panel().span_box();
    for (const auto& c : cases) {
        set_span(QString::fromUtf8(c.shown));
        QTest::keyClick(&span, c.key);
        EXPECT_EQ(span.text_value().toStdString(), c.after) << c.shown << (c.key == Qt::Key_Up ? " Up" : " Down");
    }
    // None of the key presses above refilled the table.
    EXPECT_EQ(table_rows(window()).size(), 25);
}

TEST_F(ShiftTablePanelTest, ReturnInTheBpmEntryRefills)
{
    panel().bpm_entry()->setText("64");
    QTest::keyClick(panel().bpm_entry(), Qt::Key_Return);
    // Row 12 has the ratio 1, so it shows the base tempo itself.
    EXPECT_EQ(table_rows(window())[12], "0 1.000000 0.00% 64");
}

TEST_F(ShiftTablePanelTest, LosingFocusDoesNotRefill)
{
    // A refill on leaving the box would show as 3 rows instead of 25.
    set_span("1");
    panel().span_box()->setFocus();
    panel().bpm_entry()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(table_rows(window()).size(), 25);
}

TEST_F(ShiftTablePanelTest, TypedSpansAreNotHeldToTheArrowsRange)
{
    // Typed spans may pass 48, and a negative one empties the table without a box. Fractions are
    // dropped: 12.7 counts as 12 and gives 25 rows. For 12287 the highest ratio, 2^(12287/12), is
    // still just under 2^1024, where a double overflows; 20000 would go far past that, and an
    // empty table is expected.
    const struct {
        const char* span;
        qsizetype rows;
    } cases[] = {{"0", 1}, {"-3", 0}, {"100", 201}, {"12.7", 25}, {"-3.9", 0}, {" 2 ", 5}, {"20000", 0},
                 {"1e18", 0}, {"12287", 24575}};
    for (const auto& c : cases) {
        set_span(QString::fromUtf8(c.span));
        EXPECT_FALSE(capture_message_box([&] { press_return_in_span(); })) << c.span;
        EXPECT_EQ(table_rows(window()).size(), c.rows) << c.span;
    }
}

TEST_F(ShiftTablePanelTest, UnreadableSpanChangesNothingSilently)
{
    // Unlike -3, which is readable and empties the table, these texts must leave the rows in
    // place. The tempo stays valid throughout, so it gives no reason for a box.
    const QStringList before = table_rows(window());
    for (const char* text : {"abc", "", "nan", "12a"}) {
        set_span(QString::fromUtf8(text));
        EXPECT_FALSE(capture_message_box([&] { panel().calc_button()->click(); })) << text;
        EXPECT_EQ(table_rows(window()), before) << text;
    }
}

TEST_F(ShiftTablePanelTest, CopyPutsTheShownTableOnTheClipboard)
{
    const auto box = capture_message_box([&] { panel().copy_button()->click(); });
    expect_box(box, QMessageBox::Information, "Copié", "Tableau copié dans le presse-papiers (tabulé).");
    const QString copied = QGuiApplication::clipboard()->text();
    const QStringList lines = copied.split('\n');
    ASSERT_EQ(lines.size(), 26);
    EXPECT_EQ(lines[0], "semitones\tratio\tpitch%\tbpm");
    EXPECT_EQ(lines[1], "-12\t0.500000\t-50.00%\t64");
    EXPECT_EQ(lines[13], "0\t1.000000\t0.00%\t128");
    EXPECT_EQ(lines[25], "+12\t2.000000\t+100.00%\t256");
    EXPECT_FALSE(copied.endsWith('\n'));
    expect_clipboard_holds(table_copy(refill_table("128", "12").rows));
}

TEST_F(ShiftTablePanelTest, CopyOfAnEmptyTableIsTheHeaderAlone)
{
    set_span("-3");
    press_return_in_span();
    capture_message_box([&] { panel().copy_button()->click(); });
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "semitones\tratio\tpitch%\tbpm");
    expect_clipboard_holds(table_copy({}));
}

TEST_F(ShiftTablePanelTest, TypingTheBaseFollowsInTheStartFieldWithoutRecomputing)
{
    // Kept to show that the comparison's report does not move while the start field changes.
    const QString report = window().comparison_panel()->result_area()->toPlainText();
    // Cleared first, or the keys would add to the tempo already there.
    panel().bpm_entry()->clear();
    QTest::keyClicks(panel().bpm_entry(), " 14");
    // The text is carried over as typed, with its leading space, and while the number is still
    // unfinished.
    EXPECT_EQ(window().comparison_panel()->start_entry()->text(), " 14");
    QTest::keyClick(panel().bpm_entry(), Qt::Key_0);
    EXPECT_EQ(window().comparison_panel()->start_entry()->text(), " 140");
    EXPECT_EQ(window().comparison_panel()->result_area()->toPlainText(), report);
}

}  // namespace
}  // namespace tempolift::testing
