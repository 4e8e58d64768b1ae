/*
 * Turns the colour constants into palettes for the widgets and one style sheet for the popups, so
 * a constant changed there reaches both. Each palette function takes its palette by value,
 * overwrites a few roles and returns it: the caller's own stays as it was, and roles not named
 * here pass through.
 */
#include "palette.hpp"

#include <QColor>
#include <utility>

namespace tempolift::palette {

namespace {

QColor colour(const char* name)
{
    return QColor(QLatin1String(name));
}

// Where text is typed or shown: its ground and text, and the selection on it.
QPalette with_text_area(QPalette base, const char* ground, const char* ground_text)
{
    // Without a colour group, setColor writes the active, inactive and disabled groups alike.
    base.setColor(QPalette::Base, colour(ground));
    base.setColor(QPalette::Text, colour(ground_text));
    base.setColor(QPalette::Highlight, colour(selection));
    base.setColor(QPalette::HighlightedText, colour(selection_text));
    return base;
}

}  // namespace

QPalette window_palette(QPalette base)
{
    base.setColor(QPalette::Window, colour(background));
    base.setColor(QPalette::WindowText, colour(text));
    base.setColor(QPalette::Button, colour(button));
    base.setColor(QPalette::ButtonText, colour(text));
    return base;
}

QPalette field_palette(QPalette base)
{
    return with_text_area(std::move(base), field, field_text);
}

QPalette tip_palette(QPalette base)
{
    base.setColor(QPalette::ToolTipBase, colour(field));
    base.setColor(QPalette::ToolTipText, colour(text));
    return base;
}

QPalette body_palette(QPalette base)
{
    base = with_text_area(std::move(base), body, text);
    // Set after the shared step, which leaves Window alone.
    base.setColor(QPalette::Window, colour(body));  // inside the border, and between two scroll bars
    // These two must follow with_text_area, which fills all three groups: run earlier, they would
    // be overwritten and the selection would keep its bright colour once the keyboard has left.
    base.setColor(QPalette::Inactive, QPalette::Highlight, colour(resting_selection));
    base.setColor(QPalette::Inactive, QPalette::HighlightedText, colour(text));
    return base;
}

QPalette heading_palette(QPalette base)
{
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        base.setColor(role, colour(field));
    }
    base.setColor(QPalette::ButtonText, colour(text));
    return base;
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
