#pragma once

#include <QMessageBox>
#include <QString>
#include <exception>
#include <string_view>

#include "calc/texts.hpp"

class QWidget;

namespace tempolift {

// Shows a modal message box over parent and returns once it is closed. Qt
// wraps a text wider than half the screen, which at a scale of 2 cuts even
// a short sentence in two; here each line of the text stays whole (up to the
// screen's width). Its sign and its row of buttons are named for screen
// readers, and its text can be selected and copied from the keyboard.
void show_message(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text);

// The same for a message of the core's list (calc/texts.hpp), or of that
// name there (one that a decision gave).
void show_message(QWidget* parent, const Message& message);
void show_message(QWidget* parent, std::string_view message_name);

// What a message box says of a failure: the failure's own description, but
// in French where the runtime's would be English ("std::bad_alloc").
QString failure_text(const std::exception& failure);

// Runs a window handler so that a failure it leaves to its caller (memory
// run out) is shown in an error box titled title, and the window stays:
// nothing may leave a handler through Qt's event loop, which cannot pass it
// on. Should even the box fail for want of memory, the window stays all the
// same.
template <typename Handler>
void showing_failures(QWidget* parent, std::string_view title, Handler&& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& failure) {
        try {
            show_message(parent, QMessageBox::Critical, QString::fromUtf8(title), failure_text(failure));
        } catch (...) {
        }
    }
}

}  // namespace tempolift
