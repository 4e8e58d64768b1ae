#include "shift_table_model.hpp"

#include <algorithm>
#include <iterator>
#include <numeric>


#include "calc/table_text.hpp"

namespace tempolift {

ShiftTableModel::ShiftTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int ShiftTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ShiftTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant ShiftTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(row.cells[static_cast<std::size_t>(index.column())]);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::ForegroundRole:
        if (row.base && base_colour_.isValid()) {
            return base_colour_;
        }
        return {};
    case Qt::AccessibleTextRole: {
        // A screen reader reads the keyboard's row cell by cell (Orca on
        // each move): each value after its heading, the base row saying so
        // after its last value.
        QString reading = headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString() + QLatin1Char(' ') +
                          QString::fromStdString(row.cells[static_cast<std::size_t>(index.column())]);
        if (row.base && index.column() == columnCount() - 1) {
            reading += QStringLiteral(", ligne de base");
        }
        return reading;
    }
    default:
        return {};
    }
}

QVariant ShiftTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) {
        // The rows' headings are hidden; screen readers have the shift as the
        // row's description.
        if (role == Qt::AccessibleTextRole && section >= 0 && section < rowCount()) {
            return QString::fromStdString(rows_[static_cast<std::size_t>(section)].cells[0]);
        }
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        return int(Qt::AlignCenter);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    static const std::array<QString, 4> headings = {QStringLiteral("Δ st"), QStringLiteral("ratio"),
                                                    QStringLiteral("pitch %"), QStringLiteral("BPM")};
    return headings[static_cast<std::size_t>(section)];
}

void ShiftTableModel::clear()
{
    beginResetModel();
    rows_.clear();
    base_row_ = -1;
    endResetModel();
}

void ShiftTableModel::append_rows(std::vector<Row> rows)
{
    if (rows.empty()) {
        return;
    }
    const int first = static_cast<int>(rows_.size());
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    const auto base = std::find_if(rows.begin(), rows.end(), [](const Row& row) { return row.base; });
    if (base != rows.end()) {
        base_row_ = first + static_cast<int>(base - rows.begin());
    }
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

void ShiftTableModel::set_base_colour(const QColor& colour)
{
    base_colour_ = colour;
}

QString ShiftTableModel::tab_separated_text() const
{
    QList<int> every_row(rowCount());
    std::iota(every_row.begin(), every_row.end(), 0);
    return tab_separated_text(every_row);
}

QString ShiftTableModel::tab_separated_text(const QList<int>& rows) const
{
    std::string text(table_header_line);
    for (const int row : rows) {
        text += '\n';
        append_tab_separated(text, rows_[static_cast<std::size_t>(row)].cells);
    }
    return QString::fromStdString(text);
}

}  // namespace tempolift
