#pragma once

#include <QGroupBox>

class QLineEdit;
class QPushButton;

namespace tempolift {

class ShiftTableModel;
class ShiftTableView;
class SpanBox;

// The upper panel: a base tempo and a span in, the shifts from -N to +N out,
// with a copy of the table to the clipboard.
class ShiftTablePanel : public QGroupBox {
    Q_OBJECT

public:
    explicit ShiftTablePanel(QWidget* parent = nullptr);

    QLineEdit* bpm_entry() const { return bpm_entry_; }  // "Base BPM": the table's tempo as typed
    SpanBox* span_box() const { return span_box_; }      // the span as typed
    QPushButton* calc_button() const { return calc_button_; }
    QPushButton* copy_button() const { return copy_button_; }
    ShiftTableView* table_view() const { return table_view_; }
    ShiftTableModel* table_model() const { return table_model_; }

public slots:
    // Validates the base tempo and the span, then refills the table.
    void do_calc_table();
    // Puts the shown table on the clipboard as tab-separated text, with the
    // typed cells spreadsheets paste beside it.
    void copy_table();
    // Puts the rows selected in the table on the clipboard, under the same
    // header line and in the same formats, without a message (Ctrl+C in the
    // table).
    void copy_selected_rows();
    // Shows every value of the row whole, in a message box (the table's
    // context menu): values too long for their cells are elided there.
    void show_whole_row(int row);

private:
    QLineEdit* bpm_entry_;
    SpanBox* span_box_;
    QPushButton* calc_button_;
    QPushButton* copy_button_;
    ShiftTableView* table_view_;
    ShiftTableModel* table_model_;
};

}  // namespace tempolift
