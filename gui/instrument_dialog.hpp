#pragma once

#include <QDialog>

#include "calc/decisions.hpp"

class QLabel;
class QPushButton;

namespace tempolift {

class InstrumentTableModel;
class ShiftTableView;

// The setting on every instrument for a comparison: a heading that names the
// two tempos, the instruments' table (one row each, read whole by screen
// readers), and buttons to copy it and to close. Its table has the shift
// table's keys, menu and look; the keyboard starts on its first row.
class InstrumentDialog : public QDialog {
    Q_OBJECT

public:
    // The answer must show instruments (InstrumentComparison::shows_instruments).
    InstrumentDialog(const InstrumentComparison& answer, QWidget* parent);

    QLabel* heading() const { return heading_; }
    ShiftTableView* table_view() const { return table_view_; }
    InstrumentTableModel* table_model() const { return table_model_; }
    QPushButton* copy_button() const { return copy_button_; }
    QPushButton* close_button() const { return close_button_; }

public slots:
    // Puts the whole table on the clipboard as tab-separated text, as the
    // command line prints it, and says so.
    void copy_table();
    // Puts the rows chosen in the table on the clipboard, under the same
    // header line, without a message (Ctrl+C in the table).
    void copy_selected_rows();

private:
    QLabel* heading_;
    ShiftTableView* table_view_;
    InstrumentTableModel* table_model_;
    QPushButton* copy_button_;
    QPushButton* close_button_;
};

}  // namespace tempolift
