// The table as the keyboard and the eye meet it: the red base row in sight
// after every refill, whole-row selection, copying and moving by rows, the
// width shared by the columns, values too long for their cells.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QToolTip>

#include "calc/decisions.hpp"
#include "gui/comparison_panel.hpp"
#include "gui/palette.hpp"
#include "gui/shift_table_model.hpp"
#include "gui/shift_table_panel.hpp"
#include "gui/shift_table_view.hpp"
#include "gui/span_box.hpp"
#include "pixels.hpp"
#include "window_fixture.hpp"

namespace tempolift::testing {
namespace {

// A key, and the rows chosen after it.
struct KeyStep {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QList<int> chosen;
};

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

    QString clipboard() { return QGuiApplication::clipboard()->text(); }
    QString copied_rows(const QList<int>& rows) { return panel().table_model()->copy_data(rows)->text(); }

    // The copy of these rows of the table shown at start-up (128 BPM over 12).
    static TableCopy first_table_copy(const std::vector<int>& rows)
    {
        return table_copy(refill_table("128", "12").rows, rows);
    }

    // The picture of one row of the table as it is drawn now.
    QImage row_picture(int row)
    {
        const QRect place = view().visualRect(panel().table_model()->index(row, 0));
        const QImage body = view().viewport()->grab().toImage();
        return body.copy(0, place.top(), view().viewport()->width(), place.height());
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
    expect_clipboard_holds(first_table_copy({13, 14}));

    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view().selected_rows().size(), 25);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), model.copy_data()->text());

    press(Qt::Key_Home);
    EXPECT_EQ(view().selected_rows(), QList<int>{0});
    EXPECT_EQ(first_shown_row(), 0);
    press(Qt::Key_End);
    EXPECT_EQ(view().selected_rows(), QList<int>{24});
    EXPECT_EQ(first_shown_row() + shown_rows(), 25);
}

TEST_F(TableViewTest, EveryKeyThatMovesTheRowChoosesItAndCtrlCCopiesWhatIsHighlighted)
{
    focus_table();
    const KeyStep steps[] = {
        {Qt::Key_End, Qt::ControlModifier, {24}},
        {Qt::Key_Home, Qt::ControlModifier, {0}},
        {Qt::Key_Down, Qt::ControlModifier, {1}},
        {Qt::Key_PageDown, Qt::ControlModifier, {}},  // a page further: checked below
        {Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, {}},
        {Qt::Key_PageUp, Qt::ControlModifier, {}},
        {Qt::Key_End, Qt::NoModifier, {24}},
        {Qt::Key_Up, Qt::ShiftModifier, {23, 24}},
        {Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, {}},
    };
    for (const auto& step : steps) {
        press(step.key, step.modifiers);
        const int row = view().currentIndex().row();
        QList<int> chosen = step.chosen;
        if (chosen.isEmpty()) {
            // Alone, or from the row the choice began on when Shift is held.
            chosen = {row};
        }
        if (step.modifiers & Qt::ShiftModifier) {
            EXPECT_TRUE(view().selected_rows().contains(row)) << step.key;
            EXPECT_GT(view().selected_rows().size(), 1) << step.key;
        } else {
            EXPECT_EQ(view().selected_rows(), chosen) << step.key;
        }
        // The keyboard stays in the first column, whatever the key.
        EXPECT_EQ(view().currentIndex().column(), 0) << step.key;
        EXPECT_TRUE(view().viewport()->rect().intersects(view().visualRect(view().currentIndex()))) << step.key;
        press(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard(), copied_rows(view().selected_rows())) << step.key;
    }
    // Ctrl+Shift+Home from the end's two rows: every row chosen, from the first.
    EXPECT_EQ(view().selected_rows().size(), 25);
    EXPECT_EQ(view().currentIndex().row(), 0);
    press(Qt::Key_Right, Qt::ControlModifier);
    press(Qt::Key_Right);
    EXPECT_EQ(view().currentIndex().column(), 0);
}

TEST_F(TableViewTest, AKeyThatLandsOnTheRowItLeftMakesTheChoiceItMeans)
{
    refill("174", "5");  // 11 rows, -5 to +5
    focus_table();
    const KeyStep steps[] = {
        {Qt::Key_Home, Qt::ControlModifier, {0}},
        {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {Qt::Key_End, Qt::NoModifier, {10}},  // on the last row already
        {Qt::Key_Home, Qt::ShiftModifier, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},  // from +5, not from -5
        {Qt::Key_Home, Qt::ControlModifier, {0}},
        {Qt::Key_Down, Qt::ShiftModifier, {0, 1}},
        {Qt::Key_Up, Qt::NoModifier, {0}},
        {Qt::Key_A, Qt::ControlModifier, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {Qt::Key_Up, Qt::NoModifier, {0}},
        {Qt::Key_A, Qt::ControlModifier, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {Qt::Key_PageUp, Qt::ControlModifier, {0}},
        {Qt::Key_End, Qt::NoModifier, {10}},
        {Qt::Key_A, Qt::ControlModifier, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {Qt::Key_Down, Qt::ControlModifier, {10}},
        {Qt::Key_Up, Qt::ShiftModifier, {9, 10}},
        {Qt::Key_Down, Qt::ShiftModifier, {10}},
        {Qt::Key_A, Qt::ControlModifier, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {Qt::Key_PageDown, Qt::NoModifier, {10}},
        {Qt::Key_Up, Qt::ShiftModifier, {9, 10}},
    };
    int step_number = 0;
    for (const auto& step : steps) {
        ++step_number;
        press(step.key, step.modifiers);
        EXPECT_EQ(view().selected_rows(), step.chosen) << "step " << step_number;
        press(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard(), copied_rows(step.chosen)) << "step " << step_number;
    }
}

TEST_F(TableViewTest, TheKeyboardsRowIsMarkedInsideAChoiceOfSeveralRows)
{
    focus_table();
    press(Qt::Key_Down);  // +1, alone: no mark needed
    const QImage alone = row_picture(13);
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_Up, Qt::ShiftModifier);
    }
    ASSERT_EQ(view().selected_rows(), (QList<int>{10, 11, 12, 13}));
    ASSERT_EQ(view().currentIndex().row(), 10);
    // The keyboard's row, at the top of the choice, has a dark outline on its
    // fill; the others have none.
    const QColor fill(QLatin1String(palette::selection));
    const QColor outline(QLatin1String(palette::selection_text));
    const auto edge = [](const QImage& row) { return QColor(row.pixel(row.width() / 2, 0)); };
    EXPECT_EQ(edge(row_picture(10)), outline);
    EXPECT_EQ(edge(row_picture(11)), fill);
    EXPECT_EQ(edge(row_picture(13)), fill);
    EXPECT_EQ(edge(alone), fill) << "a single chosen row is the keyboard's row already";
    // The base row, chosen inside, keeps its red fill.
    EXPECT_EQ(most_frequent_colour(row_picture(12)), QColor(QLatin1String(palette::base_row)));
    // Shift+Down moves that end back: the mark follows it.
    press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(edge(row_picture(11)), outline);
    EXPECT_EQ(edge(row_picture(10)), QColor(QLatin1String(palette::body)));
    // Without the keyboard, no mark.
    window().comparison_panel()->target_entry()->setFocus(Qt::TabFocusReason);
    EXPECT_NE(edge(row_picture(11)), outline);
}

TEST_F(TableViewTest, TheBaseRowStaysRecognisableAndReadableInEveryState)
{
    // Its text or its fill is red, and the text stands out 4.5:1 from the
    // fill: at rest, chosen with the keyboard in the table, chosen once the
    // keyboard has left.
    const auto is_red = [](const QColor& colour) {
        return (colour.hue() <= 10 || colour.hue() >= 350) && colour.saturation() > 100 && colour.value() > 200;
    };
    const auto check = [&](const char* state) {
        const QImage row = row_picture(12);
        const QColor fill = most_frequent_colour(row);
        QColor text = fill;
        for (int y = 0; y < row.height(); ++y) {
            for (int x = 0; x < row.width(); ++x) {
                if (contrast_ratio(QColor(row.pixel(x, y)), fill) > contrast_ratio(text, fill)) {
                    text = QColor(row.pixel(x, y));
                }
            }
        }
        EXPECT_GE(contrast_ratio(text, fill), 4.5) << state;
        EXPECT_TRUE(is_red(text) || is_red(fill)) << state << " " << text.name().toStdString() << " on "
                                                  << fill.name().toStdString();
        return std::pair{fill, text};
    };
    const auto resting = check("at rest");
    focus_table();
    ASSERT_EQ(view().selected_rows(), QList<int>{12});
    const auto chosen = check("chosen");
    window().comparison_panel()->target_entry()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(view().selected_rows(), QList<int>{12});
    const auto left = check("chosen, keyboard elsewhere");
    // Three looks, each unlike the others.
    EXPECT_NE(resting, chosen);
    EXPECT_NE(chosen, left);
    EXPECT_NE(resting, left);
}

TEST_F(TableViewTest, OnlyTheControlWithTheKeyboardIsFocusedForScreenReaders)
{
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view());
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    const auto focused_cells = [&] {
        int count = 0;
        for (int row = 0; row < panel().table_model()->rowCount(); ++row) {
            for (int column = 0; column < 4; ++column) {
                count += table->tableInterface()->cellAt(row, column)->state().focused ? 1 : 0;
            }
        }
        return count;
    };
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    EXPECT_EQ(focused_cells(), 0) << "at start the keyboard is in Base BPM";
    focus_table();
    EXPECT_EQ(focused_cells(), 1);
    EXPECT_TRUE(table->tableInterface()->cellAt(12, 0)->state().focused);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    window().comparison_panel()->target_entry()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(focused_cells(), 0);
    // Back in the table, on the row it left.
    view().setFocus(Qt::BacktabFocusReason);
    EXPECT_TRUE(table->tableInterface()->cellAt(14, 0)->state().focused);
    // The row reads whole, each value once, after its heading.
    EXPECT_EQ(row_reading(*table->tableInterface(), 14), "Δ st +2, ratio 1.122462, pitch % +12.25%, BPM 143.68");
    EXPECT_EQ(row_reading(*table->tableInterface(), 12),
              "Δ st 0, ratio 1.000000, pitch % 0.00%, BPM 128, ligne de base");
    EXPECT_EQ(table->tableInterface()->cellAt(14, 0)->text(QAccessible::Name), "Δ st +2");
    EXPECT_EQ(table->tableInterface()->cellAt(14, 1)->text(QAccessible::Name), "ratio 1.122462");
}

TEST_F(TableViewTest, TheKeyboardsCellTellsHowManyRowsAChoiceOfSeveralHolds)
{
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(&view())->tableInterface();
    const auto description = [&](int row) { return table->cellAt(row, 0)->text(QAccessible::Description); };
    focus_table();
    EXPECT_EQ(view().choice_reading(), "");
    EXPECT_EQ(description(12), "");
    press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(view().choice_reading(), "2 lignes choisies");
    EXPECT_EQ(description(13), "2 lignes choisies");
    EXPECT_EQ(description(12), "") << "not the keyboard's";
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(description(13), "25 lignes choisies");
    press(Qt::Key_Down);
    EXPECT_EQ(description(14), "");
    window().comparison_panel()->target_entry()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(description(14), "") << "the keyboard is elsewhere";
}

TEST_F(TableViewTest, ScreenReadersReadTheRowsShownAfterEveryRefill)
{
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(&view())->tableInterface();
    ASSERT_NE(table, nullptr);
    const auto reading = [&](int row) { return row_reading(*table, row).toStdString(); };
    EXPECT_EQ(reading(12), "Δ st 0, ratio 1.000000, pitch % 0.00%, BPM 128, ligne de base");
    // Whether or not a screen reader was listening when the rows changed.
    refill("100", "2");
    EXPECT_EQ(table->rowCount(), 5);
    EXPECT_EQ(reading(2), "Δ st 0, ratio 1.000000, pitch % 0.00%, BPM 100, ligne de base");
    EXPECT_EQ(table->cellAt(4, 3)->text(QAccessible::Name).toStdString(), "BPM 112.25");
    EXPECT_EQ(table->cellAt(5, 0), nullptr);
    refill("128", "12");
    EXPECT_EQ(reading(12), "Δ st 0, ratio 1.000000, pitch % 0.00%, BPM 128, ligne de base");
    EXPECT_EQ(reading(4), "Δ st -8, ratio 0.629961, pitch % -37.00%, BPM 80.63");
}

TEST_F(TableViewTest, TheContextMenuCopiesChoosesAndShowsTheWholeRow)
{
    focus_table();
    press(Qt::Key_Down);
    press(Qt::Key_Down, Qt::ShiftModifier);
    // Opens the menu as the Menu key does, picks an item by its words, and
    // closes the message box that may follow.
    QStringList items;
    std::optional<ShownBox> box;
    const auto pick = [&](const QString& item) {
        items.clear();
        const BoxWatch watch;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions()) {
                const QString words = action->text().section('\t', 0, 0).remove('&');
                if (!action->isSeparator()) {
                    items.append(words);
                }
                if (words == item) {
                    menu->setActiveAction(action);
                }
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        const QPoint inside = view().visualRect(view().currentIndex()).center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, inside, view().viewport()->mapToGlobal(inside));
        QApplication::sendEvent(&view(), &event);
        QApplication::processEvents();
        box = watch.last();
    };

    pick("Copier les lignes choisies");
    EXPECT_EQ(items, (QStringList{"Copier les lignes choisies", "Copier le tableau", "Tout choisir",
                                  "Voir la ligne entière…"}));
    EXPECT_EQ(clipboard(), copied_rows({13, 14}));
    expect_clipboard_holds(first_table_copy({13, 14}));

    pick("Voir la ligne entière…");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, "Ligne +2");
    EXPECT_EQ(box->text, "Δ st : +2\nratio : 1.122462\npitch % : +12.25%\nBPM : 143.68");

    pick("Tout choisir");
    EXPECT_EQ(view().selected_rows().size(), 25);

    pick("Copier le tableau");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, "Copié");
    EXPECT_EQ(clipboard(), panel().table_model()->copy_data()->text());
    expect_clipboard_holds(table_copy(refill_table("128", "12").rows));
}

TEST_F(TableViewTest, TheMenuOpensOnItsFirstItemAmongTheApplicationsWindows)
{
    focus_table();
    QString active;
    QStringList names;
    bool listed = false;
    QTimer::singleShot(0, [&] {
        // After the menu's own first turn of its event loop.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            active = menu->activeAction() != nullptr ? menu->activeAction()->text() : QString();
            QAccessibleInterface* popup = QAccessible::queryAccessibleInterface(menu);
            for (int item = 0; item < popup->childCount(); ++item) {
                names.append(popup->child(item)->text(QAccessible::Name));
            }
            names.prepend(popup->text(QAccessible::Name));
            QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
            listed = popup->parent() == application && application->indexOfChild(popup) >= 0 &&
                     application->child(application->indexOfChild(popup)) == popup;
            menu->close();
        });
    });
    const QPoint inside = view().visualRect(view().currentIndex()).center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, inside, view().viewport()->mapToGlobal(inside));
    QApplication::sendEvent(&view(), &event);
    EXPECT_EQ(active, "&Copier les lignes choisies");
    EXPECT_EQ(names, (QStringList{"Menu du tableau", "Copier les lignes choisies", "Copier le tableau", "Tout choisir",
                                  "Séparateur", "Voir la ligne entière…"}));
    EXPECT_TRUE(listed);
}

TEST_F(TableViewTest, AHugeValueIsShownWholeByTheContextMenu)
{
    refill("1e300", "48");
    focus_table();
    press(Qt::Key_End);
    const QString tempo = panel().table_model()->index(96, 3).data().toString();
    ASSERT_GT(tempo.size(), 300);
    const BoxWatch watch;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        menu->setActiveAction(menu->actions().last());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    const QPoint inside = view().visualRect(view().currentIndex()).center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, inside, view().viewport()->mapToGlobal(inside));
    QApplication::sendEvent(&view(), &event);
    QApplication::processEvents();
    const auto& box = watch.last();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, "Ligne +48");
    // Every digit, in lines.
    const QString bpm_line = box->text.section("BPM : ", 1);
    EXPECT_EQ(QString(bpm_line).remove('\n'), tempo);
    EXPECT_GT(bpm_line.count('\n'), 3);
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
