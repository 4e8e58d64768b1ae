// The window with the keyboard alone: Tab walks the fields in the order the
// eye reads them, buttons take Return, and screen readers find every field
// by its name.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "gui/comparison_panel.hpp"
#include "gui/header_banner.hpp"
#include "gui/result_area.hpp"
#include "gui/shift_table_panel.hpp"
#include "gui/shift_table_view.hpp"
#include "gui/span_box.hpp"
#include "pixels.hpp"
#include "window_fixture.hpp"

namespace tempolift::testing {
namespace {

class KeyboardTest : public WindowTest {
protected:
    // Gives the field the keyboard focus, in the active window (a message box
    // that has just closed may have taken the activation with it).
    void focus_on(QWidget* field)
    {
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        field->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), field);
    }

    ShiftTablePanel& table() { return *window().table_panel(); }
    ComparisonPanel& comparison() { return *window().comparison_panel(); }

    // Every place Tab stops, in the order it should visit them, with the name
    // a screen reader gives it: a button's text, a field's label, the table's
    // and the report's frame titles.
    struct Stop {
        QWidget* widget;
        const char* name;
    };
    std::vector<Stop> focus_chain()
    {
        return {{table().bpm_entry(), "Base BPM"},
                {table().span_box(), "Portée (± demi-tons)"},
                {table().calc_button(), "Calculer"},
                {table().table_view(), "Table des décalages (−N … 0 … +N)"},
                {table().copy_button(), "Copier le tableau"},
                {comparison().start_entry(), "BPM de départ"},
                {comparison().target_entry(), "BPM cible"},
                {comparison().calc_button(), "Calculer Δ"},
                {comparison().result_area(), "Comparer deux BPM → Transpose + Fine"}};
    }

    // The name of the stop that has the focus.
    std::string focused()
    {
        for (const Stop& stop : focus_chain()) {
            if (stop.widget == QApplication::focusWidget()) {
                return stop.name;
            }
        }
        return "elsewhere";
    }

    // A key pressed where the focus is, as the keyboard delivers it.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
};

TEST_F(KeyboardTest, TypingAtOnceReplacesTheBaseTempo)
{
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    EXPECT_EQ(focused(), "Base BPM");
    QTest::keyClicks(QApplication::focusWidget(), "140");
    press(Qt::Key_Return);
    EXPECT_EQ(table().bpm_entry()->text(), "140");
    EXPECT_EQ(table_rows(window())[12], "0 1.000000 0.00% 140");
}

TEST_F(KeyboardTest, TabSelectsTheTextOfTheFieldItReaches)
{
    focus_on(comparison().result_area());
    for (const Stop& stop : focus_chain()) {
        press(Qt::Key_Tab);
        if (auto* entry = qobject_cast<QLineEdit*>(stop.widget)) {
            EXPECT_EQ(entry->selectedText(), entry->text()) << stop.name;
        } else if (auto* span = qobject_cast<SpanBox*>(stop.widget)) {
            EXPECT_EQ(span->findChild<QLineEdit*>()->selectedText(), span->text_value()) << stop.name;
        }
    }
}

TEST_F(KeyboardTest, EveryStopShowsThatItHasTheKeyboard)
{
    // Between a picture of the control without the keyboard and one with
    // it, a line of pixels changes to a colour that stands out 3:1 from
    // what was there (the least WCAG asks of a focus cue).
    const std::vector<Stop> chain = focus_chain();
    for (std::size_t i = 0; i < chain.size(); ++i) {
        QWidget& control = *chain[i].widget;
        focus_on(chain[(i + 1) % chain.size()].widget);
        const QImage away = control.grab().toImage();
        focus_on(&control);
        const QImage here = control.grab().toImage();
        const Change change = change_between(away, here);
        EXPECT_GE(change.standing_out, control.width() + control.height()) << chain[i].name;
    }
}

TEST_F(KeyboardTest, SelectedTextAndTheCurrentRowStandOutAndRead)
{
    // The selection's colour against the field around it, and its text
    // against the selection: 4.5:1 at least (WCAG 2.1 AA).
    const auto check = [](const QImage& plain, const QImage& selected, const char* what) {
        const Change change = change_between(plain, selected);
        ASSERT_GT(change.pixels, 0) << what;
        EXPECT_GE(contrast_ratio(change.after, change.before), 4.5) << what;
        EXPECT_GE(change.strongest_against_after, 4.5) << what;
    };
    QLineEdit& entry = *table().bpm_entry();
    focus_on(&entry);
    entry.deselect();
    const QImage plain_entry = entry.grab().toImage();
    entry.selectAll();
    check(plain_entry, entry.grab().toImage(), "selected text");

    // The table takes the keyboard with its current row, the red base row,
    // selected; then a row of plain text.
    ShiftTableView& view = *table().table_view();
    for (const Qt::Key key : {Qt::Key_unknown, Qt::Key_Down}) {
        focus_on(&view);
        if (key != Qt::Key_unknown) {
            press(key);
        }
        const QImage selected = view.grab().toImage();
        view.clearSelection();
        check(view.grab().toImage(), selected, key == Qt::Key_Down ? "the row below" : "the base row");
    }
}

TEST_F(KeyboardTest, TabFollowsTheEyeThroughBothPanelsAndBack)
{
    const std::vector<Stop> chain = focus_chain();
    const std::size_t stops = chain.size();
    focus_on(chain.front().widget);
    for (std::size_t step = 1; step <= stops; ++step) {
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), chain[step % stops].name) << "Tab number " << step;
    }
    for (std::size_t step = 1; step <= stops; ++step) {
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), chain[(stops - step) % stops].name) << "Shift+Tab number " << step;
    }
}

TEST_F(KeyboardTest, TabLeavesTheTableWhichStillScrollsByKeys)
{
    ShiftTableView& view = *table().table_view();
    focus_on(&view);
    press(Qt::Key_PageDown);
    EXPECT_GT(view.verticalScrollBar()->value(), 0);
    EXPECT_EQ(focused(), "Table des décalages (−N … 0 … +N)");
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "Copier le tableau");
    focus_on(&view);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "Calculer");
}

TEST_F(KeyboardTest, ReturnAndEnterPressTheFocusedButton)
{
    const struct {
        Qt::Key key;
        QString tempo;
    } cases[] = {{Qt::Key_Return, "64"}, {Qt::Key_Enter, "32"}};
    for (const auto& c : cases) {
        table().bpm_entry()->setText(c.tempo);  // the comparison's start follows
        focus_on(table().calc_button());
        press(c.key);
        EXPECT_EQ(table_rows(window())[12], "0 1.000000 0.00% " + c.tempo);
        focus_on(comparison().calc_button());
        press(c.key);
        EXPECT_TRUE(comparison().result_area()->toPlainText().startsWith("BPM départ : " + c.tempo +
                                                                           "   →   BPM cible : 170\n"));
        focus_on(table().copy_button());
        const auto box = capture_message_box([&] { press(c.key); });
        ASSERT_TRUE(box);
        EXPECT_EQ(box->title, "Copié");
    }
}

TEST_F(KeyboardTest, ScreenReadersNameEveryStop)
{
    for (const Stop& stop : focus_chain()) {
        const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(stop.widget);
        ASSERT_NE(accessible, nullptr) << stop.name;
        EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), stop.name);
    }
}

TEST_F(KeyboardTest, ScreenReadersReadTheWindowTheImageAndTheSpan)
{
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(&window());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), "BPM ↔ Demi-tons + Delta");

    QAccessibleInterface* image = QAccessible::queryAccessibleInterface(window().banner()->label());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->text(QAccessible::Name), "Bannière tempolift");

    QAccessibleValueInterface* span =
        QAccessible::queryAccessibleInterface(table().span_box())->valueInterface();
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(span->currentValue().toInt(), 12);
    EXPECT_EQ(span->minimumValue().toInt(), 1);
    EXPECT_EQ(span->maximumValue().toInt(), 48);
    table().span_box()->set_text_value("100");
    EXPECT_EQ(span->currentValue().toInt(), 100) << "the typed value, as the table reads it";
}

}  // namespace
}  // namespace tempolift::testing
