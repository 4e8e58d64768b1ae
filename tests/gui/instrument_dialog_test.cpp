// The setting on every instrument, as the comparison panel shows it: opened
// in one step by the pointer or the keyboard, for whatever fills the
// comparison's fields, its rows those the command line prints, read whole by
// screen readers, copied, in the window's dark style, the window and its
// report left as they were.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <functional>
#include <set>

#include "calc/instrument_text.hpp"
#include "calc/instruments.hpp"
#include "gui/comparison_panel.hpp"
#include "gui/instrument_dialog.hpp"
#include "gui/instrument_table_model.hpp"
#include "gui/loop_dialog.hpp"
#include "gui/palette.hpp"
#include "gui/result_area.hpp"
#include "gui/shift_table_panel.hpp"
#include "gui/shift_table_view.hpp"
#include "pixels.hpp"
#include "tests/support/process.hpp"
#include "window_fixture.hpp"

namespace tempolift::testing {
namespace {

// What the command line prints for these arguments, with no display.
std::string printed(const std::vector<std::string>& args)
{
    ProcessOptions options;
    options.unset_env = display_variables();
    const ProcessResult result = run_process(TEMPOLIFT_EXE, args, options);
    EXPECT_EQ(result.exit_code, 0);
    return result.out;
}

class InstrumentDialogTest : public WindowTest {
protected:
    ComparisonPanel& panel() { return *window().comparison_panel(); }

    // The open dialog, or nullptr.
    InstrumentDialog* dialog() { return window().findChild<InstrumentDialog*>(); }

    // The fields filled (as typing or any other part of the window would),
    // then "Instruments" pressed; the dialog, open over the window.
    InstrumentDialog* open_for(const QString& start, const QString& target)
    {
        panel().start_entry()->setText(start);
        panel().target_entry()->setText(target);
        panel().instruments_button()->click();
        return dialog();
    }

    void close(InstrumentDialog* shown)
    {
        shown->reject();
        // Closed, it deletes itself.
        QTest::qWait(0);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(dialog(), nullptr);
    }

    // The table as the dialog shows it, under the header line of the
    // terminal, each line ending in a line feed: the cells, not a copy.
    static std::string shown_text(const InstrumentDialog& shown)
    {
        const InstrumentTableModel& model = *shown.table_model();
        std::string text(instrument_header_line);
        text += '\n';
        for (int row = 0; row < model.rowCount(); ++row) {
            for (int column = 0; column < model.columnCount(); ++column) {
                text += (column > 0 ? "\t" : "") + model.index(row, column).data().toString().toStdString();
            }
            text += '\n';
        }
        return text;
    }
};

TEST_F(InstrumentDialogTest, ShowsWhatTheCommandLinePrintsForTheFieldsTempos)
{
    const struct {
        const char* start;
        const char* target;
        const char* table_bpm;
        std::vector<std::string> args;
        const char* heading;
    } cases[] = {
        {"128", "170", "128", {"--instruments", "128", "170"},
         "De 128 à 170 BPM, le réglage le plus proche sur chaque instrument :"},
        {" 60 ", "1000", "128", {"--instruments", "60", "1000"},
         "De 60 à 1000 BPM, le réglage le plus proche sur chaque instrument :"},
        {"100", "420,5", "128", {"--instruments", "100", "420.5"},
         "De 100 à 420.50 BPM, le réglage le plus proche sur chaque instrument :"},
        {"140", "140", "128", {"--instruments", "140", "140"},
         "De 140 à 140 BPM, le réglage le plus proche sur chaque instrument :"},
        // An empty start field stands for the table's tempo.
        {"", "256", "64", {"--instruments", "64", "256"},
         "De 64 à 256 BPM, le réglage le plus proche sur chaque instrument :"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " -> " << c.target);
        window().table_panel()->bpm_entry()->setText(c.table_bpm);
        InstrumentDialog* shown = open_for(c.start, c.target);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->windowModality(), Qt::WindowModal);
        EXPECT_EQ(shown->windowTitle(), "Réglages par instrument");
        EXPECT_EQ(shown->heading()->text(), QString::fromUtf8(c.heading));
        EXPECT_EQ(shown->table_model()->rowCount(), static_cast<int>(std::size(instruments)));
        EXPECT_EQ(shown_text(*shown), printed(c.args));
        close(shown);
    }
}

// A loop's tempo in the start field: the view starts from its exact value,
// as the report does, not from the field's two decimals; once the field is
// typed over, from what it shows.
TEST_F(InstrumentDialogTest, FollowsTheLoopsExactTempoAsTheReportDoes)
{
    const struct {
        const char* length;
        const char* beats;
        const char* target;
        const char* exact;  // the loop's tempo, written to be read back whole
        const char* shown;
    } cases[] = {
        {"7.3", "16", "170", "131.5068493150685", "131.51"},
        {"1,001", "4", "174", "239.76023976023976", "239.76"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.length << " s, " << c.beats << " beats -> " << c.target);
        const std::string from_loop = printed({"--instruments", c.exact, c.target});
        ASSERT_NE(from_loop, printed({"--instruments", c.shown, c.target}));
        panel().target_entry()->setText(c.target);
        panel().loop_button()->click();
        LoopDialog& loop = *panel().loop_dialog();
        loop.length_entry()->setText(c.length);
        loop.beats_entry()->setText(c.beats);
        loop.apply_button()->click();
        ASSERT_EQ(panel().start_entry()->text(), c.shown);

        panel().instruments_button()->click();
        InstrumentDialog* shown = dialog();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown_text(*shown), from_loop);
        EXPECT_EQ(shown->heading()->text(),
                  QString("De %1 à %2 BPM, le réglage le plus proche sur chaque instrument :").arg(c.shown, c.target));
        close(shown);

        panel().start_entry()->clear();
        shown = open_for(c.shown, c.target);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown_text(*shown), printed({"--instruments", c.shown, c.target}));
        close(shown);
    }
}

TEST_F(InstrumentDialogTest, TheWindowAndItsReportStayAsTheyWere)
{
    const QString report = panel().result_area()->toPlainText();
    const QSize size = window().size();
    InstrumentDialog* shown = open_for("100", "420");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(panel().result_area()->toPlainText(), report);
    EXPECT_EQ(panel().result_area()->document()->lineCount(), ResultArea::report_lines + 1);
    EXPECT_EQ(window().size(), size);
    close(shown);
    EXPECT_EQ(panel().result_area()->toPlainText(), report);
}

TEST_F(InstrumentDialogTest, TemposThatCannotBeComparedOpenNothing)
{
    for (const auto& [start, target] : {std::pair{"128", "x"}, std::pair{"0", "170"}, std::pair{"128", ""}}) {
        const auto box = capture_message_box([&, start = start, target = target] { open_for(start, target); });
        expect_box(box, QMessageBox::Critical, "Entrées invalides", "Entre deux BPM positifs (ex: 128 et 170).");
        EXPECT_EQ(dialog(), nullptr) << start << " " << target;
    }
    // The keyboard back in the field at fault, once the box has given the
    // window back its activation.
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    EXPECT_EQ(QApplication::focusWidget(), panel().target_entry());
    EXPECT_FALSE(capture_message_box([&] { open_for("1e-300", "1e300"); }));
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(InstrumentDialogTest, OneStepByThePointer)
{
    QTest::mouseClick(panel().instruments_button(), Qt::LeftButton);
    InstrumentDialog* shown = dialog();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    QTest::mouseClick(shown->close_button(), Qt::LeftButton);
    QTest::qWait(0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(InstrumentDialogTest, OneStepByTheKeyboardAndBackWhereItWas)
{
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    panel().instruments_button()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(&window(), Qt::Key_N, Qt::AltModifier);
    QTest::qWait(300);  // Qt shows the press for a moment, then clicks
    InstrumentDialog* shown = dialog();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
    // The keyboard on the first row; Tab to the buttons and back.
    EXPECT_EQ(QApplication::focusWidget(), shown->table_view());
    EXPECT_EQ(shown->table_view()->keyboard_row(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), shown->copy_button());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), shown->close_button());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), shown->table_view());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::qWait(0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialog(), nullptr);
    // Back in the window (a window manager gives it the activation), the
    // keyboard is where it was.
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    EXPECT_EQ(QApplication::focusWidget(), panel().instruments_button());
}

TEST_F(InstrumentDialogTest, ScreenReadersReadItNamedAndEachRowWholeOnce)
{
    InstrumentDialog* shown = open_for("60", "1000");
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(shown);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->role(), QAccessible::Dialog);
    EXPECT_EQ(frame->text(QAccessible::Name), "Réglages par instrument");
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(shown->table_view());
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->text(QAccessible::Name), "Instruments");
    EXPECT_EQ(table->tableInterface()->rowCount(), static_cast<int>(std::size(instruments)));
    EXPECT_EQ(table->tableInterface()->columnCount(), 10);
    // The keyboard's row is the first; read cell by cell, as Orca reads it,
    // every value after its heading, once; an empty remark read as none.
    QAccessibleInterface* first = table->tableInterface()->cellAt(0, 0);
    EXPECT_TRUE(first->state().focused);
    EXPECT_EQ(row_reading(*table->tableInterface(), 0),
              "Instrument Renoise (Transpose, FineTune), Plage du transpose -120..+120, Pas du fine 1/128, "
              "Plage du fine -127..+127, Transpose +49, Fine -38, BPM obtenu 999.79, Écart BPM -0.21, "
              "Écart cents -0.36, Remarque aucune");
    EXPECT_EQ(row_reading(*table->tableInterface(), 1),
              "Instrument Ableton Live, clip (Transpose, Detune), Plage du transpose -48..+48, Pas du fine 1/100, "
              "Plage du fine -50..+50, Transpose +48, Fine +50, BPM obtenu 988.13, Écart BPM -11.87, "
              "Écart cents -20.67, Remarque Hors de portée : le réglage le plus proche.");
    EXPECT_EQ(table->tableInterface()->cellAt(1, 9)->text(QAccessible::Name),
              "Remarque Hors de portée : le réglage le plus proche.");
    // Down reads the next row.
    QTest::keyClick(shown->table_view(), Qt::Key_Down);
    EXPECT_TRUE(table->tableInterface()->cellAt(1, 0)->state().focused);
    EXPECT_FALSE(first->state().focused);
    // In the whole dialog, no object without a name, none named twice in
    // one role, none named as an object above it.
    QStringList faults;
    std::set<std::pair<QAccessible::Role, QString>> seen;
    const std::function<void(QAccessibleInterface*, const QStringList&)> walk = [&](QAccessibleInterface* node,
                                                                                   const QStringList& above) {
        for (int place = 0; place < node->childCount(); ++place) {
            QAccessibleInterface* child = node->child(place);
            const QString name = child->text(QAccessible::Name);
            const QString object = QStringLiteral("role %1 «%2»").arg(child->role()).arg(name);
            if (name.isEmpty()) {
                faults.append(object + QStringLiteral(" without a name"));
            } else if (!seen.insert({child->role(), name}).second && child->role() != QAccessible::Cell) {
                faults.append(object + QStringLiteral(" twice"));
            } else if (above.contains(name)) {
                faults.append(object + QStringLiteral(" named as an object above it"));
            }
            walk(child, above + QStringList{name});
        }
    };
    walk(frame, {frame->text(QAccessible::Name)});
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    close(shown);
}

TEST_F(InstrumentDialogTest, CopiesTheTableAsTheCommandLinePrintsIt)
{
    InstrumentDialog* shown = open_for("128", "170");
    ASSERT_NE(shown, nullptr);
    const std::string terminal = printed({"--instruments", "128", "170"});
    const auto box = capture_message_box([&] { shown->copy_button()->click(); });
    expect_box(box, QMessageBox::Information, "Copié", "Tableau copié dans le presse-papiers (tabulé).");
    // The clipboard's text has no line feed after its last line.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString() + '\n', terminal);
    // Ctrl+C copies the chosen rows under the same header line, silently.
    shown->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
    shown->table_view()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(shown->table_view(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_FALSE(capture_message_box([&] { QTest::keyClick(shown->table_view(), Qt::Key_C, Qt::ControlModifier); }));
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> split;
        std::size_t from = 0;
        for (std::size_t end; (end = terminal.find('\n', from)) != std::string::npos; from = end + 1) {
            split.push_back(terminal.substr(from, end - from));
        }
        return split;
    }();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), lines[0] + '\n' + lines[1] + '\n' + lines[2]);
    close(shown);
}

TEST_F(InstrumentDialogTest, ItsMenuShowsARowWhole)
{
    InstrumentDialog* shown = open_for("100", "420");
    ASSERT_NE(shown, nullptr);
    const int rytm = static_cast<int>(
        std::find_if(std::begin(instruments), std::end(instruments),
                     [](const Instrument& instrument) { return instrument.name.starts_with("Elektron"); }) -
        std::begin(instruments));
    const BoxWatch watch;
    emit shown->table_view()->whole_row_requested(rytm);
    QApplication::processEvents();
    ASSERT_TRUE(watch.last());
    EXPECT_EQ(watch.last()->title, "Ligne Elektron Analog Rytm (TUN, FIN)");
    EXPECT_EQ(watch.last()->text, "Instrument : Elektron Analog Rytm (TUN, FIN)\n"
                                  "Plage du transpose : -24..+24\n"
                                  "Pas du fine : 1/64\n"
                                  "Plage du fine : -64..+63\n"
                                  "Transpose : +24\n"
                                  "Fine : +54\n"
                                  "BPM obtenu : 419.98\n"
                                  "Écart BPM : -0.02\n"
                                  "Écart cents : -0.09\n"
                                  "Remarque : Transpose au bout de sa plage, le fine fait le reste.");
    close(shown);
}

TEST_F(InstrumentDialogTest, InTheWindowsDarkStyle)
{
    InstrumentDialog* shown = open_for("128", "170");
    ASSERT_NE(shown, nullptr);
    QApplication::processEvents();
    // Black around the heading, the table's body and the buttons in their own darks.
    const QImage heading = shown->heading()->grab().toImage();
    EXPECT_EQ(most_frequent_colour(heading), QColor(QLatin1String(palette::background)));
    EXPECT_EQ(shown->grab().toImage().pixelColor(2, 2), QColor(QLatin1String(palette::background)));
    const QImage body = shown->table_view()->viewport()->grab().toImage();
    EXPECT_EQ(most_frequent_colour(body), QColor(QLatin1String(palette::body)));
    EXPECT_EQ(most_frequent_colour(shown->close_button()->grab().toImage()), QColor(QLatin1String(palette::button)));
    close(shown);
}

TEST_F(InstrumentDialogTest, ANarrowScreenKeepsTheColumnsAndScrollsSideways)
{
    InstrumentDialog* shown = open_for("128", "170");
    ASSERT_NE(shown, nullptr);
    ShiftTableView& view = *shown->table_view();
    const int natural = view.sizeHint().width();
    shown->resize(400, shown->height());
    QApplication::processEvents();
    ASSERT_LT(view.width(), natural);
    // No column narrower than its widest text: nothing is elided.
    const InstrumentTableModel& model = *shown->table_model();
    for (int column = 0; column < model.columnCount(); ++column) {
        for (int row = 0; row < model.rowCount(); ++row) {
            EXPECT_GT(view.columnWidth(column), view.fontMetrics().horizontalAdvance(model.index(row, column).data().toString()))
                << row << " " << column;
        }
    }
    QScrollBar& across = *view.horizontalScrollBar();
    ASSERT_GT(across.maximum(), 0);
    EXPECT_TRUE(across.isVisible());
    // Every row in sight above the bar.
    EXPECT_GE(view.viewport()->height(), model.rowCount() * ShiftTableView::row_height);
    view.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_GT(across.value(), 0);
    QTest::keyClick(&view, Qt::Key_Left);
    EXPECT_EQ(across.value(), 0);
    EXPECT_EQ(view.keyboard_row(), 0) << "Left and Right move no row";
    close(shown);
}

}  // namespace
}  // namespace tempolift::testing
