#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <string>

namespace tempolift {

// The rows of the instruments' table, as the core wrote them
// (calc/instrument_text): the view's only store, which the clipboard copy
// reads back.
class InstrumentTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The table as the clipboard takes it: the header line, then one line
    // for each instrument, its cells tab-separated.
    explicit InstrumentTableModel(std::string table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The table as the core wrote it: the command line's table without its
    // last line feed.
    QString tab_separated_text() const;
    // The header line, then these rows alone, in the order given.
    QString tab_separated_text(const QList<int>& rows) const;

private:
    std::string table_;
    QList<QStringList> rows_;
};

}  // namespace tempolift
