#include "accessible_field.hpp"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QList>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cstdlib>

namespace tempolift {
namespace {

// Where the pieces of that kind begin, and the text's end: 0 alone for an
// empty text, which holds no piece.
QList<int> piece_edges(const QString& text, QAccessible::TextBoundaryType kind)
{
    QList<int> edges{0};
    const int length = static_cast<int>(text.size());
    if (length == 0) {
        return edges;
    }
    const auto every_edge = [&](QTextBoundaryFinder::BoundaryType type, bool starts_only) {
        QTextBoundaryFinder finder(type, text);
        for (auto at = finder.toNextBoundary(); at > 0 && at < length; at = finder.toNextBoundary()) {
            if (!starts_only || (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)) {
                edges.append(static_cast<int>(at));
            }
        }
    };
    switch (kind) {
    case QAccessible::CharBoundary:
        every_edge(QTextBoundaryFinder::Grapheme, false);
        break;
    case QAccessible::WordBoundary:
        every_edge(QTextBoundaryFinder::Word, true);
        break;
    case QAccessible::SentenceBoundary:
        every_edge(QTextBoundaryFinder::Sentence, false);
        break;
    default:
        // A line, a paragraph, or no boundary at all: the whole text.
        break;
    }
    edges.append(length);
    return edges;
}

}  // namespace

TextPiece text_piece(const QString& text, int offset, QAccessible::TextBoundaryType kind, NextTo where)
{
    const int length = static_cast<int>(text.size());
    if (offset == -1) {
        offset = length;
    }
    const TextPiece none{QString(), std::clamp(offset, 0, length), std::clamp(offset, 0, length)};
    if (offset < 0 || offset > length) {
        return none;
    }
    const QList<int> edges = piece_edges(text, kind);
    const int pieces = static_cast<int>(edges.size()) - 1;
    int at = static_cast<int>(std::upper_bound(edges.begin(), edges.end(), offset) - edges.begin()) - 1;
    // The end of the text holds no character, but it ends the last word,
    // sentence and line.
    if (offset == length && kind != QAccessible::CharBoundary) {
        at = pieces - 1;
    }
    const int index = at + (where == NextTo::before ? -1 : where == NextTo::after ? 1 : 0);
    if (index < 0 || index >= pieces) {
        return none;
    }
    const int start = edges[index];
    const int end = edges[index + 1];
    return {text.mid(start, end - start), start, end};
}

AccessibleField::AccessibleField(QWidget* widget, QLineEdit* line, QAccessible::Role role)
    : QAccessibleWidget(widget, role), line_(line)
{
}

void* AccessibleField::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleField::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value) {
        return line_->displayText();
    }
    const QString text = QAccessibleWidget::text(kind);
    return text.isEmpty() && kind == QAccessible::Description ? line_->placeholderText() : text;
}

QAccessible::State AccessibleField::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.readOnly = line_->isReadOnly();
    state.passwordEdit = line_->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
}

void AccessibleField::addSelection(int start, int end)
{
    setSelection(0, start, end);
}

QString AccessibleField::attributes(int offset, int* start, int* end) const
{
    // No attributes, over the whole text.
    *start = 0;
    *end = characterCount();
    if (offset < -1 || offset > *end) {
        *start = *end = std::max(offset, 0);
    }
    return {};
}

int AccessibleField::cursorPosition() const
{
    return line_->cursorPosition();
}

QRect AccessibleField::characterRect(int offset) const
{
    const QString shown = line_->displayText();
    if (offset < 0 || offset >= shown.size()) {
        return {};
    }
    // As far from the caret as the text between them is wide: measured from
    // the caret, not from the start, since screen readers ask about the
    // characters around it, and a field may hold a megabyte.
    const QFontMetrics metrics(line_->font());
    const int caret = line_->cursorPosition();
    const QRect caret_rect = line_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int between = metrics.horizontalAdvance(shown.mid(std::min(offset, caret), std::abs(offset - caret)));
    const int x = caret_rect.center().x() + (offset < caret ? -between : between);
    const QRect character(x, caret_rect.top(), metrics.horizontalAdvance(shown.mid(offset, 1)), caret_rect.height());
    return character.translated(line_->mapToGlobal(QPoint(0, 0)));
}

int AccessibleField::selectionCount() const
{
    return line_->hasSelectedText() ? 1 : 0;
}

int AccessibleField::offsetAtPoint(const QPoint& point) const
{
    return line_->cursorPositionAt(line_->mapFromGlobal(point));
}

void AccessibleField::selection(int index, int* start, int* end) const
{
    // No selection reads as one of no length at the caret.
    *start = *end = cursorPosition();
    if (index == 0 && line_->hasSelectedText()) {
        *start = line_->selectionStart();
        *end = line_->selectionEnd();
    }
}

QString AccessibleField::text(int start, int end) const
{
    return start <= end ? line_->displayText().mid(start, end - start) : QString();
}

QString AccessibleField::piece(int offset, QAccessible::TextBoundaryType kind, NextTo where, int* start,
                               int* end) const
{
    const TextPiece found = text_piece(line_->displayText(), offset == -2 ? cursorPosition() : offset, kind, where);
    *start = found.start;
    *end = found.end;
    return found.text;
}

QString AccessibleField::textBeforeOffset(int offset, QAccessible::TextBoundaryType kind, int* start, int* end) const
{
    return piece(offset, kind, NextTo::before, start, end);
}

QString AccessibleField::textAfterOffset(int offset, QAccessible::TextBoundaryType kind, int* start, int* end) const
{
    return piece(offset, kind, NextTo::after, start, end);
}

QString AccessibleField::textAtOffset(int offset, QAccessible::TextBoundaryType kind, int* start, int* end) const
{
    return piece(offset, kind, NextTo::at, start, end);
}

void AccessibleField::removeSelection(int index)
{
    if (index == 0) {
        line_->deselect();
    }
}

void AccessibleField::setCursorPosition(int position)
{
    line_->setCursorPosition(position);
}

void AccessibleField::setSelection(int index, int start, int end)
{
    if (index == 0) {
        line_->setSelection(start, end - start);
    }
}

int AccessibleField::characterCount() const
{
    return static_cast<int>(line_->displayText().size());
}

void AccessibleField::scrollToSubstring(int start, int end)
{
    line_->setCursorPosition(end);
    line_->setCursorPosition(start);
}

void AccessibleField::deleteText(int start, int end)
{
    line_->setText(line_->text().remove(start, end - start));
}

void AccessibleField::insertText(int offset, const QString& text)
{
    line_->setText(line_->text().insert(offset, text));
}

void AccessibleField::replaceText(int start, int end, const QString& text)
{
    line_->setText(line_->text().replace(start, end - start, text));
}

namespace {

// Makes a change, with nothing told screen readers meanwhile.
template <typename Change>
auto untold(Change change)
{
    struct Telling {
        QAccessible::UpdateHandler handler = QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
        ~Telling() { QAccessible::installUpdateHandler(handler); }
    } telling_again;
    return change();
}

class SelectionReadWithFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) || handling_ ||
            !QAccessible::isActive()) {
            return false;
        }
        // The entry handles the event with nothing told meanwhile: the
        // selection it makes or clears, and the caret's move with it.
        handling_ = true;
        const bool handled = untold([&] { return watched->event(event); });
        handling_ = false;
        return handled;
    }

private:
    bool handling_ = false;
};

}  // namespace

void read_selection_with_focus(QLineEdit* entry)
{
    entry->installEventFilter(new SelectionReadWithFocus(entry));
}

void select_for_typing_anew(QLineEdit* entry)
{
    untold([entry] { entry->selectAll(); });
    entry->setFocus(Qt::OtherFocusReason);
}

QAccessibleInterface* accessible_entry(const QString& class_name, QObject* object)
{
    if (class_name != QLatin1String("QLineEdit")) {
        return nullptr;
    }
    auto* line = qobject_cast<QLineEdit*>(object);
    if (line == nullptr || line->objectName() == QLatin1String("qt_spinbox_lineedit")) {
        return nullptr;
    }
    return new AccessibleField(line, line, QAccessible::EditableText);
}

}  // namespace tempolift
