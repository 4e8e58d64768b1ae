#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "gui/comparison_panel.hpp"
#include "gui/result_area.hpp"
#include "gui/shift_table_panel.hpp"
#include "window_fixture.hpp"

namespace tempolift::testing {
namespace {

// 12 × log2(170 / 128) is 4.9127, which rounds to 5 and leaves -0.0873. That rest becomes -11 in
// 128ths (-11.17 rounded) and -9 in hundredths (-8.73 rounded), so the two tempos reached differ
// slightly: 170.01 and 169.97.
const QString report_128_to_170 = QStringLiteral(
    "BPM départ : 128   →   BPM cible : 170\n"
    "Δ exact : +4.9127 demi-tons\n"
    "Transpose (arrondi au plus proche) : +5 st\n"
    "Reste : -0.0873 st  (~ -8.73 base100)\n"
    "\n"
    "Renoise (base 128, −127..+127):\n"
    "  Transpose = +5 st   |   FineTune = -11 / 128\n"
    "  BPM obtenu ≈ 170.01\n"
    "\n"
    "Ableton (base 100):\n"
    "  Transpose = +5 st   |   Detune = -9\n"
    "  BPM obtenu ≈ 169.97\n");

class ComparisonPanelTest : public WindowTest {
protected:
    ComparisonPanel& panel() { return *window().comparison_panel(); }
    QString report() { return panel().result_area()->toPlainText(); }
    void compare(const QString& start, const QString& target)
    {
        // click() runs the handler before it returns, so the report can be read straight after. A
        // pair that is refused opens a message box, so such calls belong inside
        // capture_message_box.
        panel().start_entry()->setText(start);
        panel().target_entry()->setText(target);
        panel().calc_button()->click();
    }
};

TEST_F(ComparisonPanelTest, StartsWithTheDefaultComparison)
{
    EXPECT_EQ(panel().start_entry()->text(), "128");
    EXPECT_EQ(panel().target_entry()->text(), "170");
    EXPECT_EQ(report(), report_128_to_170);
    EXPECT_TRUE(panel().result_area()->isReadOnly());
}

TEST_F(ComparisonPanelTest, LinesTooLongForTheAreaCanBeScrolledTo)
{
    // Equal tempos keep the shift at zero; the width comes from the size of the tempos themselves.
    compare("1e300", "1e300");
    QScrollBar& across = *panel().result_area()->horizontalScrollBar();
    EXPECT_TRUE(across.isVisible());
    EXPECT_GT(across.maximum(), 0);
    compare("128", "170");
    // Lets any layout work left pending by the shorter text finish before the bar is looked at.
    QApplication::processEvents();
    EXPECT_FALSE(across.isVisible()) << "no scroll bar for lines that fit";
}

TEST_F(ComparisonPanelTest, PressingTwiceGivesTheSameText)
{
    panel().calc_button()->click();
    panel().calc_button()->click();
    EXPECT_EQ(report(), report_128_to_170);
}

TEST_F(ComparisonPanelTest, ReturnInEitherEntryComputes)
{
    panel().target_entry()->setText("256");
    panel().start_entry()->setText("128");
    QTest::keyClick(panel().target_entry(), Qt::Key_Return);
    EXPECT_TRUE(report().startsWith("BPM départ : 128   →   BPM cible : 256\n"));
    panel().start_entry()->setText("64");
    QTest::keyClick(panel().start_entry(), Qt::Key_Return);
    EXPECT_TRUE(report().startsWith("BPM départ : 64   →   BPM cible : 256\n"));
}

// A shift of zero carries a plus sign throughout, and a whole tempo is shown without decimals.
TEST_F(ComparisonPanelTest, EqualTempos)
{
    compare("140", "140");
    EXPECT_EQ(report(), QStringLiteral("BPM départ : 140   →   BPM cible : 140\n"
                                       "Δ exact : +0.0000 demi-tons\n"
                                       "Transpose (arrondi au plus proche) : +0 st\n"
                                       "Reste : +0.0000 st  (~ +0.00 base100)\n"
                                       "\n"
                                       "Renoise (base 128, −127..+127):\n"
                                       "  Transpose = +0 st   |   FineTune = +0 / 128\n"
                                       "  BPM obtenu ≈ 140\n"
                                       "\n"
                                       "Ableton (base 100):\n"
                                       "  Transpose = +0 st   |   Detune = +0\n"
                                       "  BPM obtenu ≈ 140\n"));
}

// The comma is read as a decimal mark: 25 / 12.5 is 2, exactly 12 semitones, with nothing left for
// either fine adjustment.
TEST_F(ComparisonPanelTest, DoubleTheStartIsAnOctave)
{
    compare("12,5", "25");
    EXPECT_TRUE(report().contains("Transpose = +12 st   |   FineTune = +0 / 128\n  BPM obtenu ≈ 25\n"));
    EXPECT_TRUE(report().contains("Transpose = +12 st   |   Detune = +0\n  BPM obtenu ≈ 25\n"));
}

TEST_F(ComparisonPanelTest, AnEmptyStartComparesFromTheTablesTempo)
{
    window().table_panel()->bpm_entry()->setText("140");
    // Blanked after the table's tempo is set, because an edit there is also copied into this
    // entry.
    panel().start_entry()->setText("   ");
    panel().calc_button()->click();
    EXPECT_TRUE(report().startsWith("BPM départ : 140   →   BPM cible : 170\n"));
}

TEST_F(ComparisonPanelTest, EditingTheStartDoesNotFlowBack)
{
    panel().start_entry()->setText("99");
    EXPECT_EQ(window().table_panel()->bpm_entry()->text(), "128");
}

TEST_F(ComparisonPanelTest, InvalidTemposShowTheBoxAndKeepEverything)
{
    const struct {
        const char* start;
        const char* target;
    } cases[] = {{"128", ""}, {"128", "0"}, {"128", "-170"}, {"128", "abc"}, {"0", "170"}, {"-1", "170"},
                 {"x", "170"}, {"inf", "170"}, {"128", "nan"}, {"128", "1e400"}};
    for (const auto& c : cases) {
        const auto box = capture_message_box([&] { compare(c.start, c.target); });
        SCOPED_TRACE(::testing::Message() << c.start << " " << c.target);
        expect_box(box, QMessageBox::Critical, "Entrées invalides", "Entre deux BPM positifs (ex: 128 et 170).");
        EXPECT_EQ(report(), report_128_to_170);
        EXPECT_EQ(panel().start_entry()->text(), c.start);
        EXPECT_EQ(panel().target_entry()->text(), c.target);
    }
}

// Each tempo is valid alone, so no box appears, but their ratio is 1e600 or 1e-600, which a double
// cannot hold.
TEST_F(ComparisonPanelTest, TemposTooFarApartChangeNothingSilently)
{
    for (const auto& [start, target] : {std::pair{"1e-300", "1e300"}, std::pair{"1e300", "1e-300"}}) {
        EXPECT_FALSE(capture_message_box([&] { compare(start, target); })) << start;
        EXPECT_EQ(report(), report_128_to_170);
    }
}

}  // namespace
}  // namespace tempolift::testing
