#include "controls.hpp"

#include <QAbstractScrollArea>
#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QPushButton>

#include "accessible_field.hpp"
#include "calc/texts.hpp"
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

QPushButton* make_button(std::string_view text, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    // Outside a dialog a button takes Return only when it is auto-default.
    button->setAutoDefault(true);
    return button;
}

QLineEdit* make_entry(const QString& text, QWidget* parent)
{
    QAccessible::installFactory(accessible_entry);  // Qt keeps one copy of a factory
    auto* entry = new QLineEdit(text, parent);
    entry->setPalette(palette::field_palette(entry->palette()));
    set_width_in_characters(entry, 10);
    read_selection_with_focus(entry);
    return entry;
}

void set_width_in_characters(QWidget* field, int characters)
{
    // Room for the characters, plus the border and padding the window's style gives fields.
    constexpr int padding = 8;
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('0')) * characters + padding);
}

QLabel* make_field_label(std::string_view label, QWidget* field, QWidget* parent)
{
    auto* shown = new QLabel(QString::fromUtf8(label), parent);
    shown->setBuddy(field);
    // The access key's & is no part of the name.
    field->setAccessibleName(QString::fromStdString(without_access_key(label)));
    return shown;
}

QVBoxLayout* lay_out_panel(QWidget* panel, std::initializer_list<LabelledField> fields,
                           std::initializer_list<QPushButton*> buttons)
{
    auto* controls = new QHBoxLayout;
    controls->setSpacing(0);
    for (const LabelledField& labelled : fields) {
        if (labelled.gap > 0) {
            controls->addSpacing(labelled.gap);
        }
        QLabel* label = make_field_label(labelled.label, labelled.field, panel);
        controls->addWidget(label);
        controls->addSpacing(8);
        controls->addWidget(labelled.field);
        order_for_screen_readers({label, labelled.field});
    }
    for (QPushButton* button : buttons) {
        controls->addSpacing(button == *buttons.begin() ? 18 : 6);
        controls->addWidget(button);
        order_for_screen_readers({button});
    }
    controls->addStretch(1);  // extra width goes after the buttons

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(palette::frame_margins);
    layout->setSpacing(0);
    layout->addLayout(controls);
    layout->addSpacing(10);
    return layout;
}

void name_scroll_area_parts(QAbstractScrollArea* area, std::string_view whose)
{
    QAccessible::installFactory(accessible_visible_part);  // Qt keeps one copy of a factory
    const auto named = [whose](std::string_view part) {
        return QString::fromUtf8(part) + QLatin1Char(' ') + QString::fromUtf8(whose);
    };
    area->viewport()->setAccessibleName(named(text_named("visible_part")));
    const struct {
        const char* holder;
        QScrollBar* bar;
        std::string_view name;
        std::string_view bar_name;
    } bars[] = {{"qt_scrollarea_hcontainer", area->horizontalScrollBar(), text_named("horizontal_scrolling"),
                 text_named("horizontal_bar")},
                {"qt_scrollarea_vcontainer", area->verticalScrollBar(), text_named("vertical_scrolling"),
                 text_named("vertical_bar")}};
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
