// The window with the keyboard alone: Tab walks the fields in the order the
// eye reads them, buttons take Return, and screen readers find every field
// by its name.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "gui/comparison_panel.hpp"
#include "gui/result_area.hpp"
#include "gui/shift_table_panel.hpp"
#include "gui/shift_table_view.hpp"
#include "gui/span_box.hpp"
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

}  // namespace
}  // namespace tempolift::testing
