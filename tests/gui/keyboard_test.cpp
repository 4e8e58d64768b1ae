// The window with the keyboard alone: Tab walks the fields in the order the
// eye reads them, buttons take Return, and screen readers find every field
// by its name.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "gui/comparison_panel.hpp"
#include "gui/header_banner.hpp"
#include "gui/palette.hpp"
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
    // a screen reader gives it: a button's text, a field's label, and for the
    // table and the report, names of their own, their frames' titles naming
    // the panels around them.
    struct Stop {
        QWidget* widget;
        const char* name;
    };
    std::vector<Stop> focus_chain()
    {
        return {{table().bpm_entry(), "Base BPM"},
                {table().span_box(), "Portée (± demi-tons)"},
                {table().calc_button(), "Calculer"},
                {table().table_view(), "Décalages"},
                {table().copy_button(), "Copier le tableau"},
                {comparison().start_entry(), "BPM de départ"},
                {comparison().target_entry(), "BPM cible"},
                {comparison().calc_button(), "Calculer Δ"},
                {comparison().loop_button(), "Boucle…"},
                {comparison().instruments_button(), "Instruments"},
                {comparison().result_area(), "Résultat"}};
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

TEST_F(KeyboardTest, AButtonWithTheKeyboardShowsOneMarkTheFocusLine)
{
    // Between a picture of the button without the keyboard and one with it,
    // only the focus line around its edge changes: no second mark inside.
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    const std::pair<QWidget*, QPushButton*> stops[] = {{table().span_box(), table().calc_button()},
                                                       {table().table_view(), table().copy_button()},
                                                       {comparison().target_entry(), comparison().calc_button()}};
    for (const auto& [before, button] : stops) {
        focus_on(before);
        const QImage away = button->grab().toImage();
        // Brought by Tab, which Fusion marks more than a click.
        press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), button);
        const QImage here = button->grab().toImage();
        const int edge = palette::focus_line;
        int inside = 0;
        for (int y = edge; y < here.height() - edge; ++y) {
            for (int x = edge; x < here.width() - edge; ++x) {
                inside += here.pixel(x, y) != away.pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(inside, 0) << button->text().toStdString();
        EXPECT_GT(change_between(away, here).pixels, 0) << button->text().toStdString();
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
    EXPECT_EQ(focused(), "Décalages");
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

TEST_F(KeyboardTest, AltAndALetterReachEachFieldAndPressEachButton)
{
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    const auto alt = [&](Qt::Key letter) { QTest::keyClick(&window(), letter, Qt::AltModifier); };
    // The fields: the keyboard there, with its text selected.
    const struct {
        Qt::Key letter;
        const char* field;
    } fields[] = {{Qt::Key_P, "Portée (± demi-tons)"},
                  {Qt::Key_D, "BPM de départ"},
                  {Qt::Key_I, "BPM cible"},
                  {Qt::Key_B, "Base BPM"}};
    for (const auto& f : fields) {
        alt(f.letter);
        EXPECT_EQ(focused(), f.field);
        if (auto* entry = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            EXPECT_EQ(entry->selectedText(), entry->text()) << f.field;
        } else {
            const QLineEdit& text = *table().span_box()->findChild<QLineEdit*>();
            EXPECT_EQ(text.selectedText(), text.text()) << f.field;
        }
    }
    // The buttons, pressed (Qt shows the press for a moment, then clicks).
    table().bpm_entry()->setText("64");
    alt(Qt::Key_C);
    QTest::qWait(300);
    EXPECT_EQ(table_rows(window())[12], "0 1.000000 0.00% 64");
    alt(Qt::Key_L);
    QTest::qWait(300);
    EXPECT_TRUE(comparison().result_area()->toPlainText().startsWith("BPM départ : 64 "));
    const BoxWatch watch;
    alt(Qt::Key_T);
    QTest::qWait(300);
    ASSERT_TRUE(watch.last());
    EXPECT_EQ(watch.last()->title, "Copié");
    // The texts read as before, the access key's mark aside.
    QStringList labels;
    for (const QLabel* label : window().findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            labels.append(label->text().remove('&'));
        }
    }
    labels.sort();
    EXPECT_EQ(labels, (QStringList{"BPM cible", "BPM de départ", "Base BPM", "Portée (± demi-tons)"}));
    EXPECT_EQ(table().calc_button()->text().remove('&'), "Calculer");
    EXPECT_EQ(table().copy_button()->text().remove('&'), "Copier le tableau");
    EXPECT_EQ(comparison().calc_button()->text().remove('&'), "Calculer Δ");
    EXPECT_EQ(comparison().loop_button()->text().remove('&'), "Boucle…");
    EXPECT_EQ(comparison().instruments_button()->text().remove('&'), "Instruments");
}

TEST_F(KeyboardTest, TheAccessKeysShowOnlyWhileAltIsHeld)
{
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    QPushButton& button = *table().calc_button();
    const auto underlined = [&] { return button.style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, &button); };
    const QImage plain = button.grab().toImage();
    EXPECT_FALSE(underlined());
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt);
    EXPECT_TRUE(underlined());
    const QImage held = button.grab().toImage();
    // A line under the C, in the text's colour.
    const Change change = change_between(plain, held);
    EXPECT_GT(change.pixels, 3);
    EXPECT_LT(change.pixels, 40);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
    EXPECT_FALSE(underlined());
    EXPECT_EQ(change_between(plain, button.grab().toImage()).pixels, 0);
}

TEST_F(KeyboardTest, TheSpanBoxSelectsItsTextWithTheCaretAfterIt)
{
    // Qt's spin box leaves the caret at the start of the selection, drawn in
    // the selection's inverse: an orange line on the blue.
    SpanBox& span = *table().span_box();
    const QLineEdit& text = *span.findChild<QLineEdit*>();
    const QColor inverse(~QColor(QLatin1String(palette::selection)).rgb() | 0xff000000u);
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        focus_on(key == Qt::Key_Tab ? static_cast<QWidget*>(table().bpm_entry()) : table().calc_button());
        press(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        ASSERT_EQ(QApplication::focusWidget(), &span);
        EXPECT_EQ(text.selectedText(), "12");
        EXPECT_EQ(text.cursorPosition(), 2);
        const QImage shown = span.grab().toImage();
        int orange = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                orange += QColor(shown.pixel(x, y)) == inverse ? 1 : 0;
            }
        }
        EXPECT_EQ(orange, 0);
    }
}

TEST_F(KeyboardTest, AfterAMessageTheFieldAtFaultHasItsTextSelected)
{
    const struct {
        QLineEdit* field;
        QPushButton* button;
    } cases[] = {{table().bpm_entry(), table().calc_button()},
                 {comparison().start_entry(), comparison().calc_button()},
                 {comparison().target_entry(), comparison().calc_button()}};
    for (const auto& c : cases) {
        const QString before = c.field->text();
        c.field->setText("12x");
        focus_on(c.button);
        const auto box = capture_message_box([&] { press(Qt::Key_Return); });
        ASSERT_TRUE(box);
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        EXPECT_EQ(QApplication::focusWidget(), c.field) << box->title.toStdString();
        EXPECT_EQ(c.field->selectedText(), "12x") << box->title.toStdString();
        // What is typed next replaces it.
        QTest::keyClicks(c.field, "96");
        EXPECT_EQ(c.field->text(), "96");
        c.field->setText(before);
    }
}

TEST_F(KeyboardTest, TheFocusLineIsTwoPixelsWideAndStandsOutFromWhatItTouches)
{
    // Around each control with the keyboard: two rings of pixels in the focus
    // colour, at least 3:1 against the pixel just outside them (the window's
    // black) and the one just inside (the control's own colour).
    const QColor focus(QLatin1String(palette::focus));
    for (const Stop& stop : focus_chain()) {
        QWidget& control = *stop.widget;
        focus_on(&control);
        const QRect around = QRect(control.mapTo(&window(), QPoint(0, 0)), control.size()).adjusted(-1, -1, 1, 1);
        const QImage shown = window().grab(around).toImage();
        const int w = shown.width();
        const int h = shown.height();
        int off_colour = 0;
        double least = 21.0;
        // Along the middle of each side, away from the corners.
        for (int x = 4; x < w - 4; ++x) {
            for (const auto& [ring, outside, inside] : {std::tuple{1, 0, 3}, std::tuple{h - 2, h - 1, h - 4}}) {
                off_colour += QColor(shown.pixel(x, ring)) != focus || QColor(shown.pixel(x, ring + (ring == 1 ? 1 : -1))) != focus;
                least = std::min({least, contrast_ratio(focus, QColor(shown.pixel(x, outside))),
                                  contrast_ratio(focus, QColor(shown.pixel(x, inside)))});
            }
        }
        for (int y = 4; y < h - 4; ++y) {
            for (const auto& [ring, outside, inside] : {std::tuple{1, 0, 3}, std::tuple{w - 2, w - 1, w - 4}}) {
                off_colour += QColor(shown.pixel(ring, y)) != focus || QColor(shown.pixel(ring + (ring == 1 ? 1 : -1), y)) != focus;
                least = std::min({least, contrast_ratio(focus, QColor(shown.pixel(outside, y))),
                                  contrast_ratio(focus, QColor(shown.pixel(inside, y)))});
            }
        }
        EXPECT_EQ(off_colour, 0) << stop.name;
        EXPECT_GE(least, 3.0) << stop.name;
    }
}

TEST_F(KeyboardTest, TheReportNeverScrollsPastItsTextAndItsSelectionGreysWithoutTheKeyboard)
{
    ResultArea& report = *comparison().result_area();
    focus_on(&report);
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(report.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(report.cursorForPosition(QPoint(4, 4)).blockNumber(), 0) << "the first line stays in sight";
    press(Qt::Key_A, Qt::ControlModifier);
    const QImage selected = report.viewport()->grab().toImage();
    focus_on(comparison().target_entry());
    const QImage resting = report.viewport()->grab().toImage();
    // The selection's fill: blue with the keyboard, the table's grey without.
    const Change change = change_between(selected, resting);
    EXPECT_EQ(change.before, QColor(QLatin1String(palette::selection)));
    EXPECT_EQ(change.after, QColor(QLatin1String(palette::resting_selection)));

    // A report made shorter than its twelve lines scrolls to its last line,
    // and no further.
    report.set_fewest_lines(5);
    for (int pass = 0; pass < 3; ++pass) {
        QApplication::processEvents();  // the panels' layouts, then the window's
    }
    window().resize(620, window().minimumSizeHint().height());
    QApplication::processEvents();
    ASSERT_LT(report.height(), report.height_for_lines(ResultArea::report_lines));
    focus_on(&report);
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(report.verticalScrollBar()->isVisible());
    EXPECT_EQ(report.verticalScrollBar()->value(), report.verticalScrollBar()->maximum());
    const QRect last_line = report.cursorRect(QTextCursor(report.document()->findBlockByNumber(11)));
    EXPECT_GE(last_line.top(), 0);
    EXPECT_LE(last_line.bottom(), report.viewport()->height());
    const QRect first_in_sight =
        report.cursorRect(QTextCursor(report.document()->findBlockByNumber(report.verticalScrollBar()->value())));
    EXPECT_GE(first_in_sight.top(), 0);
    EXPECT_LT(first_in_sight.top(), 8) << "no blank line below the last one";
    report.set_fewest_lines(ResultArea::report_lines);
}

TEST_F(KeyboardTest, ScreenReadersNameEveryStop)
{
    for (const Stop& stop : focus_chain()) {
        const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(stop.widget);
        ASSERT_NE(accessible, nullptr) << stop.name;
        EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), stop.name);
    }
}

// A screen reader walks the tree down from the window (accessibility_faults).
TEST_F(KeyboardTest, ScreenReadersFindEveryObjectNamedOnceAndInItsPlace)
{
    const QStringList faults = accessibility_faults(&window());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// What a screen reader walks: the panels' parts in the order the eye reads
// them, and at each stop one object focused, the one with the keyboard (in
// the table, the table and its keyboard's cell).
TEST_F(KeyboardTest, ScreenReadersWalkThePanelsAsTheEyeDoesAndFindOneFocusedObject)
{
    const auto children = [](QWidget* widget) {
        QStringList names;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        for (int place = 0; place < accessible->childCount(); ++place) {
            names.append(accessible->child(place)->text(QAccessible::Name));
        }
        return names.join(" | ").toStdString();
    };
    EXPECT_EQ(children(&table()), "Base BPM | Base BPM | Portée (± demi-tons) | Portée (± demi-tons) | Calculer | "
                                  "Décalages | Copier le tableau");
    EXPECT_EQ(children(&comparison()),
              "BPM de départ | BPM de départ | BPM cible | BPM cible | Calculer Δ | Boucle… | Instruments | Résultat");

    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(&window());
    const std::function<void(QAccessibleInterface*, QStringList&)> focused = [&](QAccessibleInterface* node,
                                                                                QStringList& found) {
        for (int place = 0; place < node->childCount(); ++place) {
            QAccessibleInterface* child = node->child(place);
            if (child->state().focused) {
                found.append(child->text(QAccessible::Name));
            }
            focused(child, found);
        }
    };
    for (const Stop& stop : focus_chain()) {
        focus_on(stop.widget);
        QStringList found;
        focused(frame, found);
        const std::string expected = stop.widget == table().table_view() ? std::string(stop.name) + " | Δ st 0"
                                                                          : std::string(stop.name);
        EXPECT_EQ(found.join(" | ").toStdString(), expected);
    }
}

// A message box reads as its sign, its text and its button, with no named
// part between the box and the button that a screen reader would announce.
TEST_F(KeyboardTest, ScreenReadersGoFromAMessageBoxStraightToItsButton)
{
    QStringList between;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        auto* ok = box->findChild<QPushButton*>();
        ASSERT_NE(ok, nullptr);
        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(box);
        for (QAccessibleInterface* above = QAccessible::queryAccessibleInterface(ok)->parent();
             above != nullptr && above != top; above = above->parent()) {
            if (above->role() != QAccessible::Client) {
                between.append(above->text(QAccessible::Name));
            }
        }
        static_cast<QMessageBox*>(box)->done(QMessageBox::Ok);
    });
    table().copy_button()->click();
    EXPECT_TRUE(between.isEmpty()) << between.join(", ").toStdString();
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
    // The typed value, as the table reads it, within a range widened to it.
    const struct {
        const char* typed;
        int value;
        int minimum;
        int maximum;
    } cases[] = {{"100", 100, 1, 100}, {"-3", -3, -3, 48}, {"0", 0, 0, 48}, {"abc", 0, 0, 48}, {"", 0, 0, 48}};
    for (const auto& c : cases) {
        table().span_box()->set_text_value(c.typed);
        EXPECT_EQ(span->currentValue().toInt(), c.value) << c.typed;
        EXPECT_EQ(span->minimumValue().toInt(), c.minimum) << c.typed;
        EXPECT_EQ(span->maximumValue().toInt(), c.maximum) << c.typed;
    }
}

}  // namespace
}  // namespace tempolift::testing
