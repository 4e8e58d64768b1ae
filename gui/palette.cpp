#include "palette.hpp"

#include <QColor>
#include <initializer_list>
#include <utility>

namespace tempolift::palette {

namespace {

QColor colour(const char* name)
{
    return QColor(QLatin1String(name));
}

// The palette with these roles in these colours, in every state.
QPalette with_colours(QPalette base, std::initializer_list<std::pair<QPalette::ColorRole, const char*>> colours)
{
    for (const auto& [role, name] : colours) {
        base.setColor(role, colour(name));
    }
    return base;
}

// Where text is typed or shown: its ground and text, and the selection on it.
QPalette with_text_area(QPalette base, const char* ground, const char* ground_text)
{
    return with_colours(std::move(base), {{QPalette::Base, ground},
                                          {QPalette::Text, ground_text},
                                          {QPalette::Highlight, selection},
                                          {QPalette::HighlightedText, selection_text}});
}

}  // namespace

QPalette window_palette(QPalette base)
{
    base = with_colours(std::move(base), {{QPalette::Window, background},
                                          {QPalette::WindowText, text},
                                          {QPalette::Button, button},
                                          {QPalette::ButtonText, text}});
    base.setColor(QPalette::Disabled, QPalette::WindowText, colour(placeholder));
    base.setColor(QPalette::Disabled, QPalette::ButtonText, colour(placeholder));
    return base;
}

QPalette field_palette(QPalette base)
{
    base = with_text_area(std::move(base), field, field_text);
    base.setColor(QPalette::Disabled, QPalette::Text, colour(placeholder));
    return base;
}

QPalette tip_palette(QPalette base)
{
    return with_colours(std::move(base), {{QPalette::ToolTipBase, field}, {QPalette::ToolTipText, text}});
}

QPalette body_palette(QPalette base)
{
    // Window: inside the border, and between two scroll bars.
    base = with_colours(with_text_area(std::move(base), body, text), {{QPalette::Window, body}});
    base.setColor(QPalette::Inactive, QPalette::Highlight, colour(resting_selection));
    base.setColor(QPalette::Inactive, QPalette::HighlightedText, colour(text));
    return base;
}

QPalette heading_palette(QPalette base)
{
    return with_colours(std::move(base), {{QPalette::Window, field},
                                          {QPalette::Base, field},
                                          {QPalette::Button, field},
                                          {QPalette::ButtonText, text}});
}

QString popup_style_sheet()
{
    // Names in braces are placeholders, filled in below. A rule's own opening brace is followed by
    // a space, so it never matches one.
    QString sheet = QStringLiteral(
        "QMessageBox, QFrame, QLabel { background: {background}; color: {text}; }"
        "QPushButton { background: {button}; color: {text}; border: 2px solid {button}; padding: 3px 12px; }"
        "QPushButton:hover { background: {button_hover}; border-color: {button_hover}; }"
        "QPushButton:pressed { background: {field}; border-color: {field}; }"
        "QPushButton:focus { border-color: {focus}; }"
        "QMenu { background: {field}; color: {text}; border: 1px solid {button_hover}; padding: 2px; }"
        "QMenu::item { padding: 4px 18px; }"
        "QMenu::item:selected { background: {selection}; color: {selection_text}; }"
        "QMenu::item:disabled { color: {placeholder}; }"
        "QMenu::separator { height: 1px; background: {button_hover}; margin: 3px 6px; }"
        // Words alone on the message boxes' buttons.
        "QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 0; }");
    const std::pair<const char*, const char*> colours[] = {
        {"{background}", background}, {"{text}", text},           {"{field}", field},
        {"{button}", button},         {"{button_hover}", button_hover}, {"{selection}", selection},
        {"{focus}", focus},           {"{placeholder}", placeholder}, {"{selection_text}", selection_text}};
    // The order of the pairs does not matter: the closing brace is part of each name, so {button}
    // does not match inside {button_hover}, and no value brings in a new brace.
    for (const auto& [name, value] : colours) {
        sheet.replace(QLatin1String(name), QLatin1String(value));
    }
    return sheet;
}

}  // namespace tempolift::palette
