#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>
#include <array>
#include <string>
#include <vector>

namespace tempolift {

// The rows the table shows, as the texts shown: the table's only store, which
// the clipboard copy reads back.
class ShiftTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    struct Row {
        // As the formatters wrote them. A view asks only for the rows in
        // sight, so they become QStrings there; the largest table holds
        // 6 MB of text, which as UTF-16 was twice as much to make and fill.
        std::array<std::string, 4> cells;
        bool base = false;  // the row for 0 semitones, drawn in the tag colour
    };

    explicit ShiftTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void clear();
    void append_rows(std::vector<Row> rows);
    // Set while the table is empty, before the rows that use it arrive.
    void set_base_colour(const QColor& colour);

    // The row for 0 semitones, or -1 when the table has none.
    int base_row() const { return base_row_; }

    // The English header line, then every row's cells, tab-separated, lines
    // joined by line feeds with none after the last.
    QString tab_separated_text() const;
    // The same for these rows alone, in the order given.
    QString tab_separated_text(const QList<int>& rows) const;

private:
    std::vector<Row> rows_;
    int base_row_ = -1;
    QColor base_colour_;
};

}  // namespace tempolift
