#include "controls.hpp"

#include <QAbstractScrollArea>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QPushButton>

#include "accessible_field.hpp"
#include "palette.hpp"

namespace tempolift {
namespace {

// A scroll area's visible part never has the keyboard itself: Qt reads it as
// focused, as the area's focus proxy, whenever the area has it.
class AccessibleVisiblePart : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focused = false;
        state.focusable = false;
        return state;
    }
};

QAccessibleInterface* accessible_visible_part(const QString& class_name, QObject* object)
{
    if (class_name == QLatin1String("QWidget") && object->objectName() == QLatin1String("qt_scrollarea_viewport")) {
        return new AccessibleVisiblePart(static_cast<QWidget*>(object));
    }
    return nullptr;
}

}  // namespace

QPushButton* make_button(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // Outside a dialog a button takes Return only when it is auto-default.
    button->setAutoDefault(true);
    return button;
}

QLineEdit* make_entry(const QString& text, QWidget* parent)
{
    QAccessible::installFactory(accessible_entry);  // Qt keeps one copy of a factory
    auto* entry = new QLineEdit(text, parent);
    entry->setPalette(palette::field_palette(entry->palette()));
    read_selection_with_focus(entry);
    return entry;
}

QLabel* make_field_label(const QString& text, QWidget* field, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(field);
    // The access key's & is no part of the name.
    field->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    return label;
}

void name_scroll_area_parts(QAbstractScrollArea* area, const QString& whose)
{
    QAccessible::installFactory(accessible_visible_part);  // Qt keeps one copy of a factory
    const auto named = [&whose](const char* part) { return QString::fromUtf8(part) + QLatin1Char(' ') + whose; };
    area->viewport()->setAccessibleName(named("Partie visible"));
    const struct {
        const char* holder;
        QScrollBar* bar;
        const char* name;
        const char* bar_name;
    } bars[] = {{"qt_scrollarea_hcontainer", area->horizontalScrollBar(), "Défilement horizontal", "Barre horizontale"},
                {"qt_scrollarea_vcontainer", area->verticalScrollBar(), "Défilement vertical", "Barre verticale"}};
    for (const auto& b : bars) {
        if (auto* holder = area->findChild<QWidget*>(QLatin1String(b.holder), Qt::FindDirectChildrenOnly)) {
            holder->setAccessibleName(named(b.name));
        }
        b.bar->setAccessibleName(named(b.bar_name));
    }
}

void order_for_screen_readers(std::initializer_list<QWidget*> parts)
{
    // Raising a child moves it to the end of its parent's children.
    for (QWidget* part : parts) {
        part->raise();
    }
}

}  // namespace tempolift
