#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <vector>

#include "calc/instrument_text.hpp"

namespace tempolift {

// The rows of the instruments' table, as the texts shown: the view's only
// store, which the clipboard copy reads back.
class InstrumentTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The rows as the core wrote them (calc/decisions), one for each instrument.
    explicit InstrumentTableModel(std::vector<InstrumentCells> rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The row as a screen reader reads it: each heading and its value, an
    // empty value left out.
    QString row_reading(int row) const;

    // The English header line, then every row's cells, tab-separated, lines
    // joined by line feeds with none after the last: the command line's
    // table without its last line feed.
    QString tab_separated_text() const;
    // The same for these rows alone, in the order given.
    QString tab_separated_text(const QList<int>& rows) const;

private:
    std::vector<InstrumentCells> rows_;
};

}  // namespace tempolift
