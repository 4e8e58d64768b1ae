#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

class QLineEdit;
class QObject;

namespace tempolift {

// A piece of a field's text: a character, a word, a sentence or the line.
struct TextPiece {
    QString text;
    int start = 0;
    int end = 0;
};

enum class NextTo { before, at, after };

// The piece of that kind at offset, or the one before or after it, as
// AT-SPI asks for it: a character is a whole grapheme; a word runs from its
// first character to the start of the next word (its spaces and signs with
// it), and at the end of the text the word is the last one; the field holds
// one line. Where there is no such piece (past either end, an empty text),
// an empty one at the offset, held to the text. Offset -1 stands for the
// end of the text.
TextPiece text_piece(const QString& text, int offset, QAccessible::TextBoundaryType kind, NextTo where);

// A one-line text field as screen readers read it: its text, its caret, its
// selection and its pieces answered from the text itself, and one run of
// attributes (none) over the whole of it. Qt 6.4's own interface for
// QLineEdit never answers the word at the end of the text (it spins for
// ever, the whole window with it), and tells each character's attributes as
// a run of no length, which Orca reads as the text less its last character.
class AccessibleField : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    // widget is what screen readers see (the entry itself, or the spin box
    // around it), line the text it holds.
    AccessibleField(QWidget* widget, QLineEdit* line, QAccessible::Role role);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;

    void addSelection(int start, int end) override;
    QString attributes(int offset, int* start, int* end) const override;
    int cursorPosition() const override;
    QRect characterRect(int offset) const override;
    int selectionCount() const override;
    int offsetAtPoint(const QPoint& point) const override;
    void selection(int index, int* start, int* end) const override;
    QString text(int start, int end) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType kind, int* start, int* end) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType kind, int* start, int* end) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType kind, int* start, int* end) const override;
    void removeSelection(int index) override;
    void setCursorPosition(int position) override;
    void setSelection(int index, int start, int end) override;
    int characterCount() const override;
    void scrollToSubstring(int start, int end) override;

    void deleteText(int start, int end) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int start, int end, const QString& text) override;

protected:
    QLineEdit* line() const { return line_; }

private:
    QString piece(int offset, QAccessible::TextBoundaryType kind, NextTo where, int* start, int* end) const;

    QLineEdit* line_;
};

// An accessibility factory (QAccessible::installFactory): the interface for
// a QLineEdit of its own, nullptr for anything else (the text inside a spin
// box among them: the spin box speaks for it).
QAccessibleInterface* accessible_entry(const QString& class_name, QObject* object);

// Screen readers read the entry's selection with its focus: Qt selects the
// text as the keyboard comes in (Tab, an access key) and clears it as the
// keyboard leaves, and told those as changes, before the focus itself:
// Orca said "128 selected", then the field with its text selected once
// more, and "Text unselected" for a field the keyboard had left.
void read_selection_with_focus(QLineEdit* entry);

// Gives the entry the keyboard with its text selected, so that what is typed
// next replaces it (the field at fault, after its message box). Screen
// readers read the selection with the focus, as the window is active again,
// and are not told of it as a change of its own: Orca said "0 selected" for
// it, then the field with its text selected once more.
void select_for_typing_anew(QLineEdit* entry);

}  // namespace tempolift
