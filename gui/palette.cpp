#include "palette.hpp"

#include <QColor>
#include <utility>

namespace tempolift::palette {

QString window_style_sheet()
{
    // QFrame comes first: the table and the result area are frames too, and
    // their own rules below must win. Every control the keyboard reaches has
    // a border two pixels wide in its own colour, which turns to the focus
    // colour while it has the keyboard, so that nothing moves. Inside it,
    // a pixel of the control's own colour keeps a selection off the line.
    // A selection the keyboard has left turns grey, as the table's does.
    QString sheet = QStringLiteral(
        "QMessageBox, QFrame, QLabel { background: {background}; color: {text}; }"
        "QGroupBox { border: 1px solid {button}; margin-top: 1ex; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; color: {text}; }"
        "QLineEdit { background: {field}; color: {field_text}; border: 2px solid {field}; padding: 1px;"
        " selection-background-color: {selection}; selection-color: {selection_text}; }"
        "QLineEdit:focus { border-color: {focus}; }"
        "QPushButton { background: {button}; color: {text}; border: 2px solid {button}; padding: 3px 12px; }"
        "QPushButton:hover { background: {button_hover}; border-color: {button_hover}; }"
        "QPushButton:pressed { background: {field}; border-color: {field}; }"
        "QPushButton:focus { border-color: {focus}; }"
        "QTableView, QPlainTextEdit { background: {body}; color: {text}; border: 2px solid {body}; padding: 1px;"
        " selection-background-color: {selection}; selection-color: {selection_text}; }"
        "QPlainTextEdit:!focus { selection-background-color: {resting_selection}; selection-color: {text}; }"
        "QTableView:focus, QPlainTextEdit:focus { border-color: {focus}; }"
        "QHeaderView { background: {field}; }"
        "QHeaderView::section { background: {field}; color: {text}; border: none; padding: 3px; }"
        "QScrollBar { background: {body}; border: none; width: 8px; height: 8px; }"
        "QScrollBar::handle { background: {button_hover}; min-width: 20px; min-height: 20px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }"
        "QMenu { background: {field}; color: {text}; border: 1px solid {button_hover}; padding: 2px; }"
        "QMenu::item { padding: 4px 18px; }"
        "QMenu::item:selected { background: {selection}; color: {selection_text}; }"
        "QMenu::item:disabled { color: {placeholder}; }"
        "QMenu::separator { height: 1px; background: {button_hover}; margin: 3px 6px; }"
        "QToolTip { background: {field}; color: {text}; border: 1px solid {button_hover}; }"
        // Words alone on the message boxes' buttons.
        "QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 0; }");
    const std::pair<const char*, const char*> colours[] = {
        {"{background}", background}, {"{text}", text},           {"{field}", field},
        {"{field_text}", field_text}, {"{button}", button},       {"{button_hover}", button_hover},
        {"{body}", body},             {"{selection}", selection}, {"{focus}", focus},
        {"{placeholder}", placeholder}, {"{selection_text}", selection_text},
        {"{resting_selection}", resting_selection}};
    for (const auto& [name, colour] : colours) {
        sheet.replace(QLatin1String(name), QLatin1String(colour));
    }
    return sheet;
}

QPalette spin_box_palette(QPalette base)
{
    base.setColor(QPalette::Base, QColor(QLatin1String(field)));
    base.setColor(QPalette::Text, QColor(QLatin1String(field_text)));
    base.setColor(QPalette::Highlight, QColor(QLatin1String(selection)));
    base.setColor(QPalette::HighlightedText, QColor(QLatin1String(selection_text)));
    return base;
}

}  // namespace tempolift::palette
