#include "instrument_table_model.hpp"

#include <QStringList>

#include "calc/texts.hpp"

namespace tempolift {
namespace {

// The instrument's name and its remark read from their start; the numbers
// and ranges stand centred.
bool left_aligned(int column)
{
    return column == 0 || column + 1 == static_cast<int>(instrument_headings.size());
}

}  // namespace

InstrumentTableModel::InstrumentTableModel(std::vector<InstrumentCells> rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(std::move(rows))
{
}

int InstrumentTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int InstrumentTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(instrument_headings.size());
}

QVariant InstrumentTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(rows_[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())]);
    case Qt::TextAlignmentRole:
        return int((left_aligned(index.column()) ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
    case Qt::AccessibleTextRole:
        // The keyboard stays in the first column: a screen reader reads the
        // whole row there, each value after its heading. The remark is the
        // one cell that can be empty, which a screen reader would not name.
        if (index.column() == 0) {
            return row_reading(index.row());
        }
        if (rows_[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())].empty()) {
            return QString::fromUtf8(text_named("no_note"));
        }
        return {};
    default:
        return {};
    }
}

QString InstrumentTableModel::row_reading(int row) const
{
    const InstrumentCells& shown = rows_[static_cast<std::size_t>(row)];
    QStringList parts;
    for (std::size_t column = 0; column < shown.size(); ++column) {
        if (!shown[column].empty()) {
            parts.append(QString::fromUtf8(instrument_headings[column]) + QLatin1Char(' ') +
                         QString::fromStdString(shown[column]));
        }
    }
    return parts.join(QLatin1String(", "));
}

QVariant InstrumentTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) {
        // The rows' headings are hidden; screen readers have the instrument
        // as the row's description.
        if (role == Qt::AccessibleTextRole && section >= 0 && section < rowCount()) {
            return QString::fromStdString(rows_[static_cast<std::size_t>(section)][0]);
        }
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        return int((left_aligned(section) ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole || section < 0 || section >= columnCount()) {
        return {};
    }
    return QString::fromUtf8(instrument_headings[static_cast<std::size_t>(section)]);
}

QString InstrumentTableModel::tab_separated_text() const
{
    return QString::fromStdString(instrument_table_text(rows_));
}

QString InstrumentTableModel::tab_separated_text(const QList<int>& rows) const
{
    std::vector<InstrumentCells> chosen;
    for (const int row : rows) {
        chosen.push_back(rows_[static_cast<std::size_t>(row)]);
    }
    return QString::fromStdString(instrument_table_text(chosen));
}

}  // namespace tempolift
