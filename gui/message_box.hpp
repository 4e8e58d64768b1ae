#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace tempolift {

// Shows a modal message box over parent and returns once it is closed. Qt
// wraps a text wider than half the screen, which at a scale of 2 cuts even
// a short sentence in two; here each line of the text stays whole (up to the
// screen's width). Its sign and its row of buttons are named for screen
// readers, and its text can be selected and copied from the keyboard.
void show_message(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text);

}  // namespace tempolift
