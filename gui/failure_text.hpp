#pragma once

#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <exception>

#include "message_box.hpp"

namespace tempolift {

// What a message box says of a failure: the failure's own description, but
// in French where the runtime's would be English ("std::bad_alloc").
QString failure_text(const std::exception& failure);

// Runs a window handler so that a failure it leaves to its caller (memory
// run out) is shown in an error box titled title, and the window stays:
// nothing may leave a handler through Qt's event loop, which cannot pass it
// on. Should even the box fail for want of memory, the window stays all the
// same.
template <typename Handler>
void showing_failures(QWidget* parent, const char* title, Handler&& handler) noexcept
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
