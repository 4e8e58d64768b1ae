#include "palette.hpp"

#include <QColor>

namespace tempolift::palette {

QString window_style_sheet()
{
    // QFrame comes first: the table and the result area are frames too, and
    // their own rules below must win.
    return QStringLiteral(
               "QMessageBox, QFrame, QLabel { background: %1; color: %2; }"
               "QGroupBox { border: 1px solid %5; margin-top: 1ex; }"
               "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; color: %2; }"
               "QLineEdit { background: %3; color: %4; border: none; padding: 3px;"
               " selection-background-color: %5; selection-color: %4; }"
               "QPushButton { background: %5; color: %2; border: none; padding: 5px 14px; }"
               "QPushButton:pressed { background: %3; }"
               "QTableView, QPlainTextEdit { background: %6; color: %2; border: none;"
               " selection-background-color: %5; selection-color: %2; }"
               "QHeaderView { background: %3; }"
               "QHeaderView::section { background: %3; color: %2; border: none; padding: 3px; }")
        .arg(QLatin1String(background), QLatin1String(text), QLatin1String(field), QLatin1String(field_text),
             QLatin1String(button), QLatin1String(body));
}

QPalette spin_box_palette(QPalette base)
{
    base.setColor(QPalette::Base, QColor(QLatin1String(field)));
    base.setColor(QPalette::Text, QColor(QLatin1String(field_text)));
    base.setColor(QPalette::Highlight, QColor(QLatin1String(button)));
    base.setColor(QPalette::HighlightedText, QColor(QLatin1String(field_text)));
    return base;
}

}  // namespace tempolift::palette
