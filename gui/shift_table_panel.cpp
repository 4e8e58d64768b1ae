#include "shift_table_panel.hpp"

#include <QClipboard>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

#include "calc/calc_error.hpp"
#include "calc/semitones.hpp"
#include "calc/table_text.hpp"
#include "controls.hpp"
#include "entry_width.hpp"
#include "failure_text.hpp"
#include "message_box.hpp"
#include "palette.hpp"
#include "shift_table_model.hpp"
#include "shift_table_view.hpp"
#include "span_box.hpp"
#include "tempo_input.hpp"
#include "whole_lines_slot.hpp"

namespace tempolift {
namespace {

std::vector<ShiftTableModel::Row> formatted_rows(const std::vector<ShiftRow>& rows)
{
    std::vector<ShiftTableModel::Row> formatted;
    formatted.reserve(rows.size());
    for (const ShiftRow& row : rows) {
        formatted.push_back({fmt_shift_row(row), row.n == 0});
    }
    return formatted;
}

}  // namespace

ShiftTablePanel::ShiftTablePanel(QWidget* parent)
    : QGroupBox(QStringLiteral("Table des décalages (−N … 0 … +N)"), parent),
      bpm_entry_(make_entry(QStringLiteral("128"), this)),
      span_box_(new SpanBox(this)),
      calc_button_(make_button(QStringLiteral("&Calculer"), this)),
      copy_button_(make_button(QStringLiteral("Copier le &tableau"), this)),
      table_view_(new ShiftTableView(this)),
      table_model_(new ShiftTableModel(this))
{
    span_box_->set_text_value(QStringLiteral("12"));
    set_width_in_characters(bpm_entry_, 10);
    table_view_->setModel(table_model_);
    // The frame's title names the whole panel, which a screen reader
    // announces on the way in; the table inside has a name of its own.
    table_view_->setAccessibleName(QStringLiteral("Décalages"));
    name_scroll_area_parts(table_view_, QStringLiteral("du tableau"));
    QLabel* bpm_label = make_field_label(QStringLiteral("&Base BPM"), bpm_entry_, this);
    QLabel* span_label = make_field_label(QStringLiteral("&Portée (± demi-tons)"), span_box_, this);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(0);
    controls->addWidget(bpm_label);
    controls->addSpacing(8);
    controls->addWidget(bpm_entry_);
    controls->addSpacing(24);
    controls->addWidget(span_label);
    controls->addSpacing(8);
    controls->addWidget(span_box_);
    controls->addSpacing(18);
    controls->addWidget(calc_button_);
    controls->addStretch(1);  // extra width goes after the button

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(palette::frame_margins);
    layout->setSpacing(0);
    layout->addLayout(controls);
    layout->addSpacing(10);
    layout->addItem(
        new WholeLinesSlot(table_view_, [table = table_view_](int room) { return table->whole_rows_height(room); }));
    layout->setStretch(layout->count() - 1, 1);
    layout->addSpacing(8);
    layout->addWidget(copy_button_, 0, Qt::AlignLeft);
    layout->addSpacing(6);
    // Tab follows the eye: the table comes before the button below it.
    // So do screen readers.
    setTabOrder(table_view_, copy_button_);
    order_for_screen_readers({bpm_label, bpm_entry_, span_label, span_box_, calc_button_, table_view_, copy_button_});

    const auto calc_table = [this] { showing_failures(window(), "Erreur calcul", [this] { do_calc_table(); }); };
    connect(calc_button_, &QPushButton::clicked, this, calc_table);
    connect(bpm_entry_, &QLineEdit::returnPressed, this, calc_table);
    connect(span_box_, &SpanBox::returnPressed, this, calc_table);
    connect(copy_button_, &QPushButton::clicked, this, &ShiftTablePanel::copy_table);
    connect(table_view_, &ShiftTableView::copy_requested, this,
            [this] { showing_failures(window(), "Erreur copie", [this] { copy_selected_rows(); }); });
    connect(table_view_, &ShiftTableView::copy_table_requested, this, &ShiftTablePanel::copy_table);
    connect(table_view_, &ShiftTableView::whole_row_requested, this, [this](int row) {
        showing_failures(window(), "Erreur copie", [this, row] { show_whole_row(row); });
    });
}

void ShiftTablePanel::do_calc_table()
{
    const auto base = positive_tempo(bpm_entry_->text());
    if (!base) {
        show_message(window(), QMessageBox::Critical, QStringLiteral("BPM invalide"),
                     QStringLiteral("Entre un BPM positif (ex: 128 ou 172.5)."));
        // Back in the field with its text selected: what is typed next replaces it.
        bpm_entry_->setFocus(Qt::OtherFocusReason);
        bpm_entry_->selectAll();
        return;
    }
    const auto span = span_box_->span();
    if (!span) {
        return;
    }
    table_model_->clear();
    table_model_->set_base_colour(QColor(QLatin1String(palette::base_row)));
    try {
        table_model_->append_rows(formatted_rows(compute_rows_in_order(*base, *span)));
    } catch (const CalcError&) {
        // Too large to compute: the table stays empty.
    }
    // The reference row is what the eye looks for first.
    table_view_->centre_on_row(table_model_->base_row());
}

void ShiftTablePanel::copy_table()
{
    try {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(table_model_->tab_separated_text());
    } catch (const std::exception& error) {
        show_message(window(), QMessageBox::Critical, QStringLiteral("Erreur copie"), failure_text(error));
        return;
    }
    show_message(window(), QMessageBox::Information, QStringLiteral("Copié"),
                 QStringLiteral("Tableau copié dans le presse-papiers (tabulé)."));
}

void ShiftTablePanel::show_whole_row(int row)
{
    if (row < 0 || row >= table_model_->rowCount()) {
        return;
    }
    // Each value after its heading, a long one cut into lines that fit.
    const QFontMetrics metrics = fontMetrics();
    const int room = 40 * metrics.horizontalAdvance(QLatin1Char('0'));
    QStringList lines;
    for (int column = 0; column < table_model_->columnCount(); ++column) {
        const QString heading = table_model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const QString value = table_model_->index(row, column).data().toString();
        lines.append(heading + QStringLiteral(" : ") + ShiftTableView::wrapped_value(value, metrics, room));
    }
    const QString shift = table_model_->index(row, 0).data().toString();
    show_message(window(), QMessageBox::Information, QStringLiteral("Ligne ") + shift,
                 lines.join(QLatin1Char('\n')));
}

void ShiftTablePanel::copy_selected_rows()
{
    QGuiApplication::clipboard()->setText(table_model_->tab_separated_text(table_view_->selected_rows()));
}

}  // namespace tempolift
