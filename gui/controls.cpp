#include "controls.hpp"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QPushButton>

#include "palette.hpp"

namespace tempolift {

QPushButton* make_button(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // Outside a dialog a button takes Return only when it is auto-default.
    button->setAutoDefault(true);
    return button;
}

QLineEdit* make_entry(const QString& text, QWidget* parent)
{
    auto* entry = new QLineEdit(text, parent);
    entry->setPalette(palette::field_palette(entry->palette()));
    set_width_in_characters(entry, 10);
    return entry;
}

void set_width_in_characters(QWidget* field, int characters)
{
    // Room for the characters, plus the border and padding the window's style gives fields.
    constexpr int padding = 8;
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('0')) * characters + padding);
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

}  // namespace tempolift
