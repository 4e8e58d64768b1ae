// What people paste and type into the window: nothing may crash or hang, the
// right message box (or none) answers, and a handler that stops leaves the
// table and the report as they were.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <clocale>
#include <new>
#include <stdexcept>
#include <string>

#include "calc/decisions.hpp"
#include "gui/comparison_panel.hpp"
#include "gui/message_box.hpp"
#include "gui/result_area.hpp"
#include "gui/shift_table_panel.hpp"
#include "gui/span_box.hpp"
#include "window_fixture.hpp"

namespace tempolift::testing {
namespace {

// The titles differ by panel, so comparing them also shows which of the two refused the input.
const QString kBpmInvalid = QStringLiteral("BPM invalide");
const QString kInputsInvalid = QStringLiteral("Entrées invalides");

class HostileInputTest : public WindowTest {
protected:
    ShiftTablePanel& table() { return *window().table_panel(); }
    ComparisonPanel& comparison() { return *window().comparison_panel(); }
    QString report() { return comparison().result_area()->toPlainText(); }

    // Pastes the text through the clipboard, as a user would.
    static void paste_into(QLineEdit* entry, const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        // Pasting inserts at the cursor, so the old text has to go first or the two would be
        // joined.
        entry->clear();
        entry->paste();
    }

    // The title of the box the action opened, or an empty text for none.
    static QString box_title(const std::function<void()>& action)
    {
        const auto box = capture_message_box(action);
        // An empty text stands for no box, so a test that expects a box must compare with a title
        // that is not empty.
        return box ? box->title : QString();
    }
};

const QString megabyte_of(char c)
{
    // 1 << 20 is 1,048,576 characters.
    return QString(1 << 20, QLatin1Char(c));
}

TEST_F(HostileInputTest, AMegabytePastedIntoEachField)
{
    const QStringList rows = table_rows(window());
    const QString before = report();
    // In turn: a number far beyond a double, a word, decimal marks without digits, and blanks.
    for (const char c : {'9', 'x', ',', ' '}) {
        paste_into(table().bpm_entry(), megabyte_of(c));
        EXPECT_EQ(box_title([&] { table().calc_button()->click(); }), kBpmInvalid) << c;
        EXPECT_EQ(table_rows(window()), rows);

        // Puts a valid tempo back, which also reaches the comparison's start, so that only the
        // target is at fault in the next step.
        table().bpm_entry()->setText("128");
        paste_into(comparison().target_entry(), megabyte_of(c));
        EXPECT_EQ(box_title([&] { comparison().calc_button()->click(); }), kInputsInvalid) << c;
        paste_into(comparison().start_entry(), megabyte_of(c));
        comparison().target_entry()->setText("170");
        // With blanks the comparison runs from 128 to 170 and writes the same report again, so the
        // check against the first report holds for the accepted case too.
        EXPECT_EQ(box_title([&] { comparison().calc_button()->click(); }), c == ' ' ? QString() : kInputsInvalid)
            << c;  // blanks fall back to the table's 128
        comparison().start_entry()->setText("128");
        EXPECT_EQ(report(), before);
    }
}

// The span answers bad input without a box: a number too large empties the table, while text that
// is no number leaves it as it was.
TEST_F(HostileInputTest, AMegabyteOfDigitsInTheSpan)
{
    const QStringList rows = table_rows(window());
    auto* span_edit = table().span_box()->findChild<QLineEdit*>();
    ASSERT_NE(span_edit, nullptr);
    paste_into(span_edit, megabyte_of('9'));
    EXPECT_EQ(box_title([&] { QTest::keyClick(table().span_box(), Qt::Key_Return); }), QString());
    EXPECT_TRUE(table_rows(window()).isEmpty());  // too large to compute

    paste_into(span_edit, megabyte_of('z'));
    // The tempo is valid, so the unreadable span alone keeps the table from being filled again.
    table().bpm_entry()->setText("64");
    EXPECT_EQ(box_title([&] { table().calc_button()->click(); }), QString());
    EXPECT_TRUE(table_rows(window()).isEmpty());  // unreadable: nothing changed
    table().span_box()->set_text_value("12");
    table().calc_button()->click();
    // Only the number of rows is compared, since the tempo is now 64 and the rows' texts differ
    // from the first ones.
    EXPECT_EQ(table_rows(window()).size(), rows.size());
}

TEST_F(HostileInputTest, HugeSpansEmptyTheTableWithoutAMessage)
{
    // 9223372036854775808 is 2^63, one more than a signed 64-bit integer holds. 12288 semitones
    // are 1024 octaves, and the ratio 2^1024 is just past the largest double.
    for (const char* span : {"1000000000000000000", "1e18", "9223372036854775808", "inf", "12288"}) {
        table().span_box()->set_text_value(span);
        EXPECT_EQ(box_title([&] { table().calc_button()->click(); }), QString()) << span;
        EXPECT_TRUE(table_rows(window()).isEmpty()) << span;
        // Fills the table again, so that finding it empty in the next pass is the work of that
        // pass's span.
        table().span_box()->set_text_value("12");
        table().calc_button()->click();
    }
}

TEST_F(HostileInputTest, WordsAndGroupedNumbersAreRefused)
{
    const QStringList rows = table_rows(window());
    const QString before = report();
    for (const char* text : {"inf", "-Infinity", "nan", "NaN", "1,000.5", "1.000,5", "1 000"}) {
        table().bpm_entry()->setText(text);
        EXPECT_EQ(box_title([&] { table().calc_button()->click(); }), kBpmInvalid) << text;
        EXPECT_EQ(table_rows(window()), rows);
        // The text typed into the table's tempo was carried into this entry as well; resetting it
        // leaves the target as the one invalid value.
        comparison().start_entry()->setText("128");
        comparison().target_entry()->setText(text);
        EXPECT_EQ(box_title([&] { comparison().calc_button()->click(); }), kInputsInvalid) << text;
        EXPECT_EQ(report(), before);
    }
}

// The window's numbers are the same characters whatever the user's locale.
TEST(WindowUnderADecimalCommaLocale, ShowsTheSameCharacters)
{
    // A null locale only asks for the current one. The answer is copied into a string because a
    // later setlocale call may overwrite the buffer it points to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr) << "the fr_FR.UTF-8 locale is not installed";
    // Qt keeps a default locale apart from the C library's, so both are switched, and before the
    // window is built, since it computes its first table and report while being built.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    MainWindow window(QStringLiteral("tempolift.png"));
    const QStringList rows = table_rows(window);
    const QString report = window.comparison_panel()->result_area()->toPlainText();
    // Both locales are put back before the first check on the texts, so that a failing ASSERT
    // cannot leave later tests running in French.
    std::setlocale(LC_ALL, previous.c_str());
    QLocale::setDefault(QLocale::c());

    // Shifts from -12 to +12 make 25 rows, so a shift sits at its value plus 12: row 1 is -11,
    // where 128 × 0.529732 gives 67.81, and row 13 is +1.
    ASSERT_EQ(rows.size(), 25);
    EXPECT_EQ(rows[1], "-11 0.529732 -47.03% 67.81");
    EXPECT_EQ(rows[13], "+1 1.059463 +5.95% 135.61");
    EXPECT_TRUE(report.contains("Reste : -0.0873 st  (~ -8.73 base100)\n")) << report.toStdString();
    EXPECT_TRUE(report.contains("  BPM obtenu ≈ 170.01\n"));
}

// The core trims typed text as Qt trims a QString, which the window did
// itself: every character of the Basic Multilingual Plane, alone or around
// a tempo, is white space to both or to neither.
TEST(FieldTrimming, IsQtsOwn)
{
    int spaces = 0;
    for (char16_t code = 1; code != 0; ++code) {
        if (QChar::isSurrogate(code)) {
            continue;  // halves of characters, never typed alone
        }
        const QString character(QChar{code});
        const std::string text = (character + QStringLiteral("128") + character).toStdString();
        const std::string trimmed = (character + QStringLiteral("128") + character).trimmed().toStdString();
        ASSERT_EQ(std::string(trimmed_field_text(text)), trimmed) << "U+" << std::hex << static_cast<unsigned>(code);
        spaces += character.trimmed().isEmpty() ? 1 : 0;
    }
    EXPECT_EQ(spaces, 25);  // the list in calc/decisions.cpp
}

// The "Erreur copie" box shows the failure's own description, never the
// runtime's English name for running out of memory.
TEST(FailureText, IsFrenchForOutOfMemoryAndTheFailuresOwnOtherwise)
{
    // Running out of memory gets a fixed French text in place of what(); the other exception's
    // message comes through unchanged.
    EXPECT_EQ(failure_text(std::bad_alloc()), QStringLiteral("mémoire insuffisante"));
    EXPECT_EQ(failure_text(std::runtime_error("presse-papiers indisponible")),
              QStringLiteral("presse-papiers indisponible"));
}

}  // namespace
}  // namespace tempolift::testing
