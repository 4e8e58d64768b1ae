// The fields as screen readers read them: the pieces of text they ask for,
// answered at every offset (Qt 6.4's own answer to the word at the end of a
// line edit never came), and the text, its attributes and its selection as
// the field holds them.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <string>
#include <vector>

#include "gui/accessible_field.hpp"
#include "gui/comparison_panel.hpp"
#include "gui/shift_table_panel.hpp"
#include "gui/span_box.hpp"
#include "window_fixture.hpp"

namespace tempolift::testing {
namespace {

struct PieceCase {
    const char* text;
    int offset;
    QAccessible::TextBoundaryType kind;
    NextTo where;
    const char* piece;
    int start;
    int end;
};

constexpr auto character = QAccessible::CharBoundary;
constexpr auto word = QAccessible::WordBoundary;
constexpr auto sentence = QAccessible::SentenceBoundary;
constexpr auto line = QAccessible::LineBoundary;
constexpr auto before = NextTo::before;
constexpr auto at = NextTo::at;
constexpr auto after = NextTo::after;

TEST(TextPiece, AnswersEachKindOfPieceAtEveryOffset)
{
    const std::vector<PieceCase> cases = {
        // A tempo: one word, three characters, one line.
        {"128", 0, word, at, "128", 0, 3},
        {"128", 2, word, at, "128", 0, 3},
        {"128", 3, word, at, "128", 0, 3},  // the end ends the last word
        {"128", -1, word, at, "128", 0, 3},
        {"128", 3, word, before, "", 3, 3},
        {"128", 0, word, after, "", 0, 0},
        {"128", 0, character, at, "1", 0, 1},
        {"128", 2, character, at, "8", 2, 3},
        {"128", 3, character, at, "", 3, 3},  // no character at the end
        {"128", 3, character, before, "8", 2, 3},
        {"128", 0, character, before, "", 0, 0},
        {"128", 1, character, after, "8", 2, 3},
        {"128", 2, character, after, "", 2, 2},
        {"128", 3, line, at, "128", 0, 3},
        {"128", 1, line, before, "", 1, 1},
        {"128", 1, line, after, "", 1, 1},
        // Decimals stay in their number's word; a word takes the spaces after it.
        {"172.5", 5, word, at, "172.5", 0, 5},
        {"12 34", 1, word, at, "12 ", 0, 3},
        {"12 34", 2, word, at, "12 ", 0, 3},
        {"12 34", 3, word, at, "34", 3, 5},
        {"12 34", 5, word, at, "34", 3, 5},
        {"12 34", 5, word, before, "12 ", 0, 3},
        {"12 34", 0, word, after, "34", 3, 5},
        {"  5 ", 0, word, at, "  ", 0, 2},
        {"  5 ", 4, word, at, "5 ", 2, 4},
        {"-3", 0, word, at, "-", 0, 1},
        {"-3", 2, word, at, "3", 1, 2},
        // A character is a whole grapheme: a pair of UTF-16 units, a letter
        // and its accent.
        {"\xF0\x9D\x84\x9E x", 0, character, at, "\xF0\x9D\x84\x9E", 0, 2},
        {"\xF0\x9D\x84\x9E x", 2, character, at, " ", 2, 3},
        {"e\xCC\x81t", 0, character, at, "e\xCC\x81", 0, 2},
        {"e\xCC\x81t", 2, character, before, "e\xCC\x81", 0, 2},
        {"Un. Deux.", 5, sentence, at, "Deux.", 4, 9},
        {"Un. Deux.", 0, sentence, at, "Un. ", 0, 4},
        // Nothing: an empty text, offsets past either end.
        {"", 0, word, at, "", 0, 0},
        {"", 0, character, at, "", 0, 0},
        {"", -1, line, at, "", 0, 0},
        {"128", 9, word, at, "", 3, 3},
        {"128", -5, character, at, "", 0, 0},
    };
    for (const PieceCase& c : cases) {
        const TextPiece piece = text_piece(QString::fromUtf8(c.text), c.offset, c.kind, c.where);
        const std::string what = std::string("«") + c.text + "» at " + std::to_string(c.offset) + ", kind " +
                                 std::to_string(int(c.kind)) + ", where " + std::to_string(int(c.where));
        EXPECT_EQ(piece.text.toStdString(), c.piece) << what;
        EXPECT_EQ(piece.start, c.start) << what;
        EXPECT_EQ(piece.end, c.end) << what;
    }
}

class AccessibleFieldTest : public WindowTest {
protected:
    // Each field with the line of text it holds.
    std::vector<std::pair<QWidget*, QLineEdit*>> fields()
    {
        ShiftTablePanel& table = *window().table_panel();
        ComparisonPanel& comparison = *window().comparison_panel();
        return {{table.bpm_entry(), table.bpm_entry()},
                {table.span_box(), table.span_box()->text_field()},
                {comparison.start_entry(), comparison.start_entry()},
                {comparison.target_entry(), comparison.target_entry()}};
    }
};

TEST_F(AccessibleFieldTest, EachFieldAnswersEveryPieceOfItsTextFromTheText)
{
    for (const auto& [field, text_line] : fields()) {
        for (const QString& typed : {QStringLiteral("128"), QStringLiteral("172.5"), QString()}) {
            text_line->setText(typed);
            QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(field)->textInterface();
            ASSERT_NE(text, nullptr) << field->accessibleName().toStdString();
            const int length = static_cast<int>(typed.size());
            ASSERT_EQ(text->characterCount(), length);
            EXPECT_EQ(text->text(0, length), typed);
            // One run of attributes (none) over the whole text, at every
            // offset: a run of no length reads as a text one character short.
            for (int offset = 0; offset <= length; ++offset) {
                int start = -1;
                int end = -1;
                EXPECT_EQ(text->attributes(offset, &start, &end), QString());
                ASSERT_EQ(start, 0) << offset;
                ASSERT_EQ(end, length) << offset;
            }
            for (int offset = 0; offset <= length; ++offset) {
                for (const auto kind : {character, word, sentence, line, QAccessible::ParagraphBoundary}) {
                    int start = -1;
                    int end = -1;
                    const QString piece = text->textAtOffset(offset, kind, &start, &end);
                    EXPECT_EQ(piece, typed.mid(start, end - start)) << offset;
                    text->textBeforeOffset(offset, kind, &start, &end);
                    text->textAfterOffset(offset, kind, &start, &end);
                }
            }
        }
    }
}

TEST_F(AccessibleFieldTest, TheCaretAndTheSelectionReadAsTheFieldHoldsThem)
{
    for (const auto& [field, text_line] : fields()) {
        const std::string name = field->accessibleName().toStdString();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
        QAccessibleTextInterface* text = accessible->textInterface();
        text_line->setText(QStringLiteral("172.5"));
        text_line->selectAll();
        EXPECT_EQ(accessible->text(QAccessible::Value), "172.5") << name;
        ASSERT_EQ(text->selectionCount(), 1) << name;
        int start = -1;
        int end = -1;
        text->selection(0, &start, &end);
        EXPECT_EQ(text->text(start, end), "172.5") << name;
        EXPECT_EQ(text->cursorPosition(), 5) << name;
        text->setSelection(0, 1, 3);
        EXPECT_EQ(text_line->selectedText(), "72") << name;
        text->removeSelection(0);
        EXPECT_EQ(text->selectionCount(), 0) << name;
        // No selection reads as one of no length at the caret.
        text->setCursorPosition(2);
        text->selection(0, &start, &end);
        EXPECT_EQ(start, 2) << name;
        EXPECT_EQ(end, 2) << name;
        EXPECT_TRUE(accessible->state().editable) << name;
        EXPECT_TRUE(accessible->state().selectableText) << name;
    }
}

TEST_F(AccessibleFieldTest, EachCharacterLiesInsideTheFieldAfterTheOneBefore)
{
    for (const auto& [field, text_line] : fields()) {
        const std::string name = field->accessibleName().toStdString();
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(field)->textInterface();
        text_line->setText(QStringLiteral("172.5"));
        const QRect inside(text_line->mapToGlobal(QPoint(0, 0)), text_line->size());
        for (const int caret : {0, 2, 5}) {
            text_line->setCursorPosition(caret);
            QRect previous;
            for (int offset = 0; offset < 5; ++offset) {
                const QRect place = text->characterRect(offset);
                EXPECT_TRUE(inside.contains(place)) << name << " " << offset;
                EXPECT_GT(place.width(), 0) << name << " " << offset;
                if (offset > 0) {
                    EXPECT_GE(place.left(), previous.right()) << name << " " << offset;
                }
                previous = place;
            }
            EXPECT_TRUE(text->characterRect(5).isNull()) << name;
        }
    }
}

}  // namespace
}  // namespace tempolift::testing
