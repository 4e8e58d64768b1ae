#include "message_box.hpp"

#include <QAccessibleWidget>
#include <QDialogButtonBox>
#include <QLabel>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <new>

#include "palette.hpp"

namespace tempolift {
namespace {

// A box's row of buttons, named, but no part screen readers announce on the
// way to its button: Orca said "Boutons panel." before each box's OK. Orca
// passes over a filler, as AT-SPI calls Qt's client role.
QAccessibleInterface* accessible_button_row(const QString& class_name, QObject* object)
{
    if (class_name == QLatin1String("QDialogButtonBox") && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Client);
    }
    return nullptr;
}

}  // namespace

void show_message(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QAccessible::installFactory(accessible_button_row);  // Qt keeps one copy of a factory
    // Its button made once the box wears its style sheet, which measures it.
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    box.setStyleSheet(palette::popup_style_sheet());
    box.setStandardButtons(QMessageBox::Ok);
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        label->ensurePolished();
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        }
        // A few pixels more than the text, as the label's own layout rounds.
        const int room = box.screen() != nullptr ? box.screen()->availableGeometry().width() - 120 : widest;
        label->setMinimumWidth(std::min(widest + 4, room));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    // Qt's row of buttons hands the keyboard to its button as its proxy, and so
    // reads as focused too; the button alone takes it here, and the row is named.
    if (auto* buttons = box.findChild<QDialogButtonBox*>()) {
        buttons->setFocusProxy(nullptr);
        buttons->setAccessibleName(QString::fromUtf8(text_named("message_buttons_name")));
    }
    if (auto* sign = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"))) {
        sign->setAccessibleName(QString::fromUtf8(icon == QMessageBox::Critical ? text_named("error_sign_name")
                                                                                : text_named("information_sign_name")));
    }
    box.exec();
}

void show_message(QWidget* parent, const Message& message)
{
    show_message(parent, message.kind == MessageKind::critical ? QMessageBox::Critical : QMessageBox::Information,
                 QString::fromUtf8(message.title), QString::fromUtf8(message.text));
}

void show_message(QWidget* parent, std::string_view message_name)
{
    if (const Message* message = find_message(message_name)) {
        show_message(parent, *message);
    }
}

QString failure_text(const std::exception& failure)
{
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) {
        return QString::fromUtf8(text_named("out_of_memory"));
    }
    return QString::fromUtf8(failure.what());
}

}  // namespace tempolift
