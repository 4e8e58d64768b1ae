#include "shift_table_model.hpp"

#include <QMimeData>
#include <span>

#include "calc/table_clipboard.hpp"
#include "calc/texts.hpp"

namespace tempolift {
namespace {

// Every format of a copy, as the clipboard offers it: Qt writes text/html
// as Windows' HTML format there too.
std::unique_ptr<QMimeData> mime_data(const TableCopy& copy)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(QString::fromStdString(copy.text));
    const auto add = [&data](std::string_view type, const std::string& bytes) {
        data->setData(QString::fromUtf8(type.data(), static_cast<qsizetype>(type.size())),
                      QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    };
    add(html_clipboard_type, copy.html);
    add(gnumeric_clipboard_type, copy.gnumeric);
    return data;
}

}  // namespace

ShiftTableModel::ShiftTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int ShiftTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children: rows hang from the invalid root index
    // alone.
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
    const TableCells& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(row[static_cast<std::size_t>(index.column())]);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::ForegroundRole:
        if (index.row() == base_row_ && base_colour_.isValid()) {
            return base_colour_;
        }
        return {};
    case Qt::AccessibleTextRole: {
        // A screen reader reads the keyboard's row cell by cell (Orca on
        // each move): each value after its heading, the base row saying so
        // after its last value.
        QString reading = headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString() + QLatin1Char(' ') +
                          QString::fromStdString(row[static_cast<std::size_t>(index.column())]);
        if (index.row() == base_row_ && index.column() == columnCount() - 1) {
            reading += QLatin1String(", ") + QString::fromUtf8(text_named("base_row_reading"));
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
            return QString::fromStdString(rows_[static_cast<std::size_t>(section)][0]);
        }
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        return int(Qt::AlignCenter);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    static const std::array<QString, 4> headings = {
        QString::fromUtf8(text_named("shift_heading")), QString::fromUtf8(text_named("ratio_heading")),
        QString::fromUtf8(text_named("pitch_heading")), QString::fromUtf8(text_named("bpm_heading"))};
    return headings[static_cast<std::size_t>(section)];
}

void ShiftTableModel::replace_rows(std::vector<TableCells> rows, int base_row)
{
    // The old rows go first, then the new ones come, as two changes a view
    // and screen readers follow.
    beginResetModel();
    rows_.clear();
    base_row_ = -1;
    endResetModel();
    if (rows.empty()) {
        return;
    }
    beginInsertRows({}, 0, static_cast<int>(rows.size()) - 1);
    rows_ = std::move(rows);
    base_row_ = base_row;
    endInsertRows();
}

void ShiftTableModel::set_base_colour(const QColor& colour)
{
    base_colour_ = colour;
}

std::unique_ptr<QMimeData> ShiftTableModel::copy_data() const
{
    return mime_data(table_copy(rows_));
}

std::unique_ptr<QMimeData> ShiftTableModel::copy_data(const QList<int>& rows) const
{
    return mime_data(table_copy(rows_, std::span<const int>(rows.constData(), static_cast<std::size_t>(rows.size()))));
}

}  // namespace tempolift
