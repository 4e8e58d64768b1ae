// The loop's dialog, reached from the comparison panel: the loop's tempo
// becomes the start tempo, exact, as the command line gives it, and every
// field that gives none says so and takes the keyboard back.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "calc/decisions.hpp"
#include "gui/comparison_panel.hpp"
#include "gui/loop_dialog.hpp"
#include "gui/palette.hpp"
#include "gui/result_area.hpp"
#include "gui/shift_table_panel.hpp"
#include "pixels.hpp"
#include "tests/support/process.hpp"
#include "window_fixture.hpp"

namespace tempolift::testing {
namespace {

// A loop as typed in the dialog, and as the command line's two words say it.
struct Loop {
    const char* length;
    bool samples;
    const char* rate;
    const char* beats;
    bool bars;
    const char* beats_per_bar;

    std::vector<std::string> words() const
    {
        return {samples ? std::string(length) + "@" + rate : std::string(length),
                bars ? std::string(beats) + "m" + beats_per_bar : std::string(beats)};
    }
};

// What the command line prints for these arguments, without a display.
std::string command_line(std::vector<std::string> args)
{
    args.insert(args.begin(), "--loop");
    ProcessOptions options;
    options.unset_env = display_variables();
    const ProcessResult result = run_process(TEMPOLIFT_EXE, args, options);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return result.out;
}

// The numbers of a comparison's first lines, which the window and the
// terminal lay out differently, and its last eight lines, which they share.
QStringList comparison_parts(const QString& report, int first_lines)
{
    const QStringList lines = report.split(QLatin1Char('\n'));
    QStringList parts;
    const QRegularExpression number(QStringLiteral("[-+]?\\d+(\\.\\d+)?"));
    for (const QString& line : lines.mid(0, first_lines)) {
        for (const auto& match : number.globalMatch(line)) {
            parts.append(match.captured());
        }
    }
    return parts + lines.mid(first_lines);
}

class LoopDialogTest : public WindowTest {
protected:
    ComparisonPanel& panel() { return *window().comparison_panel(); }
    QString report() { return panel().result_area()->toPlainText(); }

    LoopDialog& open_dialog()
    {
        panel().loop_button()->click();
        LoopDialog* dialog = panel().loop_dialog();
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        return *dialog;
    }

    LoopDialog& typed(const Loop& loop)
    {
        LoopDialog& dialog = open_dialog();
        dialog.length_entry()->setText(QString::fromUtf8(loop.length));
        (loop.samples ? dialog.samples_choice() : dialog.seconds_choice())->setChecked(true);
        dialog.rate_entry()->setText(QString::fromUtf8(loop.rate));
        dialog.beats_entry()->setText(QString::fromUtf8(loop.beats));
        (loop.bars ? dialog.bars_choice() : dialog.beats_choice())->setChecked(true);
        dialog.beats_per_bar_entry()->setText(QString::fromUtf8(loop.beats_per_bar));
        return dialog;
    }

    void apply(const Loop& loop)
    {
        LoopDialog& dialog = typed(loop);
        dialog.apply_button()->click();
        EXPECT_FALSE(dialog.isVisible());
    }

    // Gives the widget the keyboard, in its window made active.
    static void focus_on(QWidget* widget)
    {
        widget->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(widget->window()));
        widget->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), widget);
    }
};

TEST_F(LoopDialogTest, TheButtonFollowsCalculerAndOpensTheDialogInOneStep)
{
    QPushButton& button = *panel().loop_button();
    QPushButton& calc = *panel().calc_button();
    EXPECT_EQ(button.text().remove('&'), "Boucle…");
    EXPECT_EQ(button.y(), calc.y());
    EXPECT_GT(button.x(), calc.x() + calc.width());
    EXPECT_LE(button.mapTo(&window(), QPoint(button.width(), 0)).x(), window().width() - 12);
    EXPECT_EQ(panel().loop_dialog(), nullptr) << "made only when first opened";

    // By the pointer, by Tab from "Calculer Δ" and Return, and by Alt+O.
    const auto opened = [&] { return panel().loop_dialog() != nullptr && panel().loop_dialog()->isVisible(); };
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_TRUE(opened());
    LoopDialog& dialog = *panel().loop_dialog();
    EXPECT_EQ(dialog.windowTitle(), "Tempo d’une boucle");
    EXPECT_TRUE(dialog.isModal());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), dialog.length_entry());
    dialog.reject();

    focus_on(&calc);
    QTest::keyClick(&calc, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &button);
    QTest::keyClick(&button, Qt::Key_Return);
    ASSERT_TRUE(opened());
    dialog.reject();

    focus_on(panel().target_entry());
    QTest::keyClick(&window(), Qt::Key_O, Qt::AltModifier);
    QTest::qWait(300);  // Qt shows the press for a moment, then clicks
    ASSERT_TRUE(opened());
    dialog.length_entry()->setText("7.5");
    QTest::keyClick(dialog.length_entry(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(panel().start_entry()->text(), "128");
}

TEST_F(LoopDialogTest, TheLoopsTempoIsTheStartTempoTheCommandLineGives)
{
    const struct {
        Loop loop;
        const char* target;
        const char* shown;
    } cases[] = {
        {{"7.5", false, "", "16", false, ""}, "170", "128"},
        {{"7,5", false, "", "16", false, ""}, "170,5", "128"},
        {{"330750", true, "44100", "16", false, ""}, "170", "128"},
        {{"360000", true, "48000", "16", false, ""}, "96", "128"},
        {{"7.5", false, "", "4", true, "4"}, "170", "128"},
        {{"7,5", false, "", "4", true, "3"}, "128", "96"},
        {{"7.3", false, "", "16", false, ""}, "170", "131.51"},
        {{"1.001", false, "", "4", false, ""}, "174", "239.76"},
        {{"123457", true, "48000", "7", false, ""}, "140", "163.30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loop.words()[0] + " " + c.loop.words()[1] + " " + c.target);
        panel().target_entry()->setText(QString::fromUtf8(c.target));
        apply(c.loop);
        EXPECT_EQ(panel().start_entry()->text(), c.shown);
        EXPECT_EQ(panel().start_entry()->text().toStdString() + "\n", command_line(c.loop.words()));
        std::vector<std::string> compared = c.loop.words();
        compared.push_back(c.target);
        EXPECT_EQ(comparison_parts(report(), 4), comparison_parts(QString::fromStdString(command_line(compared)), 3));
    }
}

TEST_F(LoopDialogTest, TheReportStartsFromTheExactTempoUntilTheStartFieldChanges)
{
    // 16 beats in 7.3 s: 131.50684931506849..., which the start field shows as 131.51.
    const std::string exact = compare_tempos("131.5068493150685", "170", "").report;
    const std::string rounded = compare_tempos("131.51", "170", "").report;
    ASSERT_NE(exact, rounded);
    const Loop loop{"7.3", false, "", "16", false, ""};
    apply(loop);
    EXPECT_EQ(report().toStdString(), exact);
    panel().calc_button()->click();
    EXPECT_EQ(report().toStdString(), exact) << "computed again";

    // Typed over, even with the same text: what is typed counts.
    focus_on(panel().start_entry());
    panel().start_entry()->selectAll();
    QTest::keyClicks(panel().start_entry(), "131.51");
    panel().calc_button()->click();
    EXPECT_EQ(report().toStdString(), rounded);

    // Followed from "Base BPM", even to the same text.
    apply(loop);
    window().table_panel()->bpm_entry()->setText("131.51");
    EXPECT_EQ(panel().start_entry()->text(), "131.51");
    panel().calc_button()->click();
    EXPECT_EQ(report().toStdString(), rounded);

    // Undone back to the loop's text: the text is all there is then.
    apply(loop);
    focus_on(panel().start_entry());
    QTest::keyClick(panel().start_entry(), Qt::Key_End);
    QTest::keyClick(panel().start_entry(), Qt::Key_Backspace);
    panel().start_entry()->undo();
    EXPECT_EQ(panel().start_entry()->text(), "131.51");
    panel().calc_button()->click();
    EXPECT_EQ(report().toStdString(), rounded);
}

TEST_F(LoopDialogTest, EachFieldThatGivesNoTempoSaysSoAndTakesTheKeyboardBack)
{
    const char* const title = "Boucle invalide";
    const struct {
        Loop loop;
        const char* message;
        QLineEdit* (LoopDialog::*field)() const;
    } cases[] = {
        {{"0", false, "", "16", false, ""}, "Entre une durée positive en secondes (ex: 7.5 ou 7,5).",
         &LoopDialog::length_entry},
        {{"-7,5", false, "", "16", false, ""}, "Entre une durée positive en secondes (ex: 7.5 ou 7,5).",
         &LoopDialog::length_entry},
        {{"inf", false, "", "16", false, ""}, "Entre une durée positive en secondes (ex: 7.5 ou 7,5).",
         &LoopDialog::length_entry},
        {{"", false, "", "16", false, ""}, "Entre une durée positive en secondes (ex: 7.5 ou 7,5).",
         &LoopDialog::length_entry},
        {{"7.5", true, "44100", "16", false, ""}, "Entre un nombre entier positif d’échantillons (ex: 330750).",
         &LoopDialog::length_entry},
        {{"330750", true, "0", "16", false, ""}, "Entre une fréquence entière et positive, en Hz (ex: 44100 ou 48000).",
         &LoopDialog::rate_entry},
        {{"7.5", false, "", "abc", false, ""}, "Entre un nombre entier positif de temps (ex: 16).",
         &LoopDialog::beats_entry},
        {{"7.5", false, "", "0", true, "4"}, "Entre un nombre entier positif de mesures (ex: 4).",
         &LoopDialog::beats_entry},
        {{"7.5", false, "", "4", true, "-3"}, "Entre un nombre entier positif de temps par mesure (ex: 4 ou 3).",
         &LoopDialog::beats_per_bar_entry},
        {{"1e-400", false, "", "16", false, ""},
         "Cette boucle donne un tempo trop grand ou trop petit pour être calculé.", &LoopDialog::length_entry},
    };
    for (const auto& c : cases) {
        LoopDialog& dialog = typed(c.loop);
        SCOPED_TRACE(c.message);
        focus_on(dialog.apply_button());
        const auto box = capture_message_box([&] { QTest::keyClick(dialog.apply_button(), Qt::Key_Return); });
        expect_box(box, QMessageBox::Critical, title, c.message);
        EXPECT_TRUE(dialog.isVisible());
        dialog.activateWindow();  // no window manager gives it back
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QLineEdit* field = (dialog.*c.field)();
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_EQ(field->selectedText(), field->text());
        EXPECT_EQ(panel().start_entry()->text(), "128");
        dialog.reject();
    }
}

TEST_F(LoopDialogTest, TheRateAndTheBeatsPerBarCountOnlyForTheirUnits)
{
    LoopDialog& dialog = open_dialog();
    EXPECT_EQ(dialog.seconds_choice()->text(), "secondes");
    EXPECT_EQ(dialog.samples_choice()->text(), "échantillons");
    EXPECT_EQ(dialog.beats_choice()->text(), "temps");
    EXPECT_EQ(dialog.bars_choice()->text(), "mesures");
    EXPECT_TRUE(dialog.seconds_choice()->isChecked());
    EXPECT_TRUE(dialog.beats_choice()->isChecked());
    EXPECT_EQ(dialog.rate_entry()->text(), "44100");
    EXPECT_EQ(dialog.beats_per_bar_entry()->text(), "4");
    const auto counting = [&] {
        return std::pair{dialog.rate_entry()->isEnabled(), dialog.beats_per_bar_entry()->isEnabled()};
    };
    EXPECT_EQ(counting(), std::pair(false, false));
    // Tab stops once at each pair of units, and passes over what does not count.
    focus_on(dialog.length_entry());
    std::vector<QWidget*> stops;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(stops, (std::vector<QWidget*>{dialog.seconds_choice(), dialog.beats_entry(), dialog.beats_choice(),
                                            dialog.apply_button(), dialog.cancel_button()}));
    // The arrows choose the other unit.
    focus_on(dialog.seconds_choice());
    QTest::keyClick(dialog.seconds_choice(), Qt::Key_Right);
    EXPECT_TRUE(dialog.samples_choice()->isChecked());
    EXPECT_FALSE(dialog.seconds_choice()->isChecked());
    EXPECT_EQ(counting(), std::pair(true, false));
    QTest::keyClick(dialog.samples_choice(), Qt::Key_Left);
    EXPECT_TRUE(dialog.seconds_choice()->isChecked());
    EXPECT_EQ(counting(), std::pair(false, false));
    QTest::mouseClick(dialog.bars_choice(), Qt::LeftButton);
    EXPECT_TRUE(dialog.bars_choice()->isChecked());
    EXPECT_EQ(counting(), std::pair(false, true));
    // Now every field counts but the rate.
    focus_on(dialog.length_entry());
    stops.clear();
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(stops, (std::vector<QWidget*>{dialog.seconds_choice(), dialog.beats_entry(), dialog.bars_choice(),
                                            dialog.beats_per_bar_entry()}));
}

TEST_F(LoopDialogTest, KeepsWhatWasTypedAndCancelChangesNothing)
{
    apply({"330750", true, "44100", "4", true, "4"});
    const QString applied = report();
    LoopDialog& dialog = open_dialog();
    EXPECT_EQ(dialog.length_entry()->text(), "330750");
    EXPECT_EQ(dialog.length_entry()->selectedText(), "330750") << "what is typed replaces it";
    EXPECT_TRUE(dialog.samples_choice()->isChecked());
    EXPECT_TRUE(dialog.bars_choice()->isChecked());
    dialog.length_entry()->setText("1");
    dialog.cancel_button()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(panel().start_entry()->text(), "128");
    EXPECT_EQ(report(), applied);
}

TEST_F(LoopDialogTest, ScreenReadersReadEveryFieldByItsName)
{
    LoopDialog& dialog = open_dialog();
    const struct {
        QWidget* widget;
        const char* name;
    } named[] = {{dialog.length_entry(), "Durée"},
                 {dialog.seconds_choice()->parentWidget(), "Unité de la durée"},
                 {dialog.seconds_choice(), "secondes"},
                 {dialog.samples_choice(), "échantillons"},
                 {dialog.rate_entry(), "Fréquence (Hz)"},
                 {dialog.beats_entry(), "Contient"},
                 {dialog.beats_choice()->parentWidget(), "Unité des temps"},
                 {dialog.beats_choice(), "temps"},
                 {dialog.bars_choice(), "mesures"},
                 {dialog.beats_per_bar_entry(), "Temps par mesure"},
                 {dialog.apply_button(), "Appliquer"},
                 {dialog.cancel_button(), "Annuler"}};
    for (const auto& n : named) {
        EXPECT_EQ(QAccessible::queryAccessibleInterface(n.widget)->text(QAccessible::Name).toStdString(), n.name);
    }
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(&dialog);
    EXPECT_EQ(box->text(QAccessible::Name), "Tempo d’une boucle");
    // Orca names a dialog by what labels it, before its title: nothing does
    // (Qt has a group box label the widgets within it).
    EXPECT_TRUE(box->relations(QAccessible::Label).isEmpty());
    const QStringList faults = accessibility_faults(&dialog);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(LoopDialogTest, TheDialogWearsTheWindowsLookAndEveryStopShowsTheKeyboard)
{
    LoopDialog& dialog = open_dialog();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const QImage whole = dialog.grab().toImage();
    EXPECT_EQ(most_frequent_colour(whole), QColor(QLatin1String(palette::background)));
    // A field that does not count is dimmed, its label too.
    const QImage dimmed = dialog.rate_entry()->grab().toImage();
    dialog.samples_choice()->setChecked(true);
    const Change counted = change_between(dimmed, dialog.rate_entry()->grab().toImage());
    EXPECT_GE(contrast_ratio(counted.after, QColor(QLatin1String(palette::field))), 7.0) << "the text counts";
    EXPECT_GE(contrast_ratio(counted.after, counted.before), 1.5) << "brighter than dimmed";
    const QLabel* rate_label = nullptr;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        rate_label = label->buddy() == dialog.rate_entry() ? label : rate_label;
    }
    ASSERT_NE(rate_label, nullptr);
    EXPECT_TRUE(rate_label->isEnabled());
    dialog.seconds_choice()->setChecked(true);
    EXPECT_FALSE(rate_label->isEnabled());
    // Between a picture of a stop without the keyboard and one with it, a
    // line of its pixels changes to a colour that stands out 3:1.
    dialog.samples_choice()->setChecked(true);
    const std::vector<QWidget*> stops = {dialog.length_entry(), dialog.samples_choice(), dialog.rate_entry(),
                                         dialog.beats_entry(),  dialog.beats_choice(),   dialog.apply_button(),
                                         dialog.cancel_button()};
    for (std::size_t i = 0; i < stops.size(); ++i) {
        QWidget& stop = *stops[i];
        focus_on(stops[(i + 1) % stops.size()]);
        const QImage away = stop.grab().toImage();
        focus_on(&stop);
        const Change change = change_between(away, stop.grab().toImage());
        EXPECT_GE(change.standing_out, stop.width() + stop.height()) << stop.accessibleName().toStdString();
    }
}

}  // namespace
}  // namespace tempolift::testing
