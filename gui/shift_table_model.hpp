#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

#include "calc/table_text.hpp"

class QMimeData;

namespace tempolift {

// The rows the table shows, as the texts shown: the table's only store, which
// the clipboard copy reads back.
class ShiftTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ShiftTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The rows as the core wrote them (calc/decisions), base_row among them
    // drawn in the base colour. A view asks only for the rows in sight, so
    // they become QStrings there; the largest table holds 6 MB of text,
    // which as UTF-16 would be twice as much to make and fill.
    void replace_rows(std::vector<TableCells> rows, int base_row);
    void set_base_colour(const QColor& colour);

    // The row for 0 semitones, or -1 when the table has none.
    int base_row() const { return base_row_; }

    // What a copy puts on the clipboard: the English header line, then every
    // row's cells, as tab-separated text (lines joined by line feeds with
    // none after the last) and, beside it, as the typed cells spreadsheets
    // paste as numbers (calc/table_clipboard).
    std::unique_ptr<QMimeData> copy_data() const;
    // The same for these rows alone, in the order given.
    std::unique_ptr<QMimeData> copy_data(const QList<int>& rows) const;

private:
    std::vector<TableCells> rows_;
    int base_row_ = -1;
    QColor base_colour_;
};

}  // namespace tempolift
