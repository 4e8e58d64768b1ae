#include "instrument_table_model.hpp"

#include <span>

#include "calc/instrument_text.hpp"
#include "calc/table_text.hpp"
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

InstrumentTableModel::InstrumentTableModel(std::string table, QObject* parent)
    : QAbstractTableModel(parent), table_(std::move(table))
{
    const QStringList lines = QString::fromStdString(table_).split(QLatin1Char('\n'));
    for (qsizetype line = 1; line < lines.size(); ++line) {
        rows_.append(lines[line].split(QLatin1Char('\t')));
    }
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
    const QString& cell = rows_[index.row()][index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return cell;
    case Qt::TextAlignmentRole:
        return int((left_aligned(index.column()) ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
    case Qt::AccessibleTextRole:
        // A screen reader reads the keyboard's row cell by cell (Orca on
        // each move), as the shift table's: each value after its heading,
        // so that the row is heard once. The remark is the one cell that
        // can be empty, which a screen reader would not name.
        return headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString() + QLatin1Char(' ') +
               (cell.isEmpty() ? QString::fromUtf8(text_named("no_note")) : cell);
    default:
        return {};
    }
}

QVariant InstrumentTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) {
        // The rows' headings are hidden; screen readers have the instrument
        // as the row's description.
        if (role == Qt::AccessibleTextRole && section >= 0 && section < rowCount()) {
            return rows_[section][0];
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
    return QString::fromStdString(table_);
}

QString InstrumentTableModel::tab_separated_text(const QList<int>& rows) const
{
    return QString::fromStdString(
        chosen_lines(table_, std::span<const int>(rows.constData(), static_cast<std::size_t>(rows.size()))));
}

}  // namespace tempolift
