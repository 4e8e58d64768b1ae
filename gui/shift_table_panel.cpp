#include "shift_table_panel.hpp"

#include <QClipboard>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <exception>

#include "accessible_field.hpp"
#include "calc/decisions.hpp"
#include "calc/texts.hpp"
#include "controls.hpp"
#include "message_box.hpp"
#include "palette.hpp"
#include "shift_table_model.hpp"
#include "shift_table_view.hpp"
#include "span_box.hpp"
#include "whole_lines_slot.hpp"

namespace tempolift {

ShiftTablePanel::ShiftTablePanel(QWidget* parent)
    : QGroupBox(QString::fromUtf8(text_named("table_title")), parent),
      bpm_entry_(make_entry(QString::fromUtf8(text_named("bpm_default")), this)),
      span_box_(new SpanBox(this)),
      calc_button_(make_button(text_named("calculate_table"), this)),
      copy_button_(make_button(text_named("copy_table"), this)),
      table_view_(new ShiftTableView(this)),
      table_model_(new ShiftTableModel(this))
{
    span_box_->set_text_value(QString::fromUtf8(text_named("span_default")));
    table_view_->setModel(table_model_);
    // The frame's title names the whole panel, which a screen reader
    // announces on the way in; the table inside has a name of its own.
    table_view_->setAccessibleName(QString::fromUtf8(text_named("table_name")));
    name_scroll_area_parts(table_view_, text_named("of_the_table"));

    QVBoxLayout* layout =
        lay_out_panel(this, {{text_named("bpm_label"), bpm_entry_, 0}, {text_named("span_label"), span_box_, 24}},
                      {calc_button_});
    layout->addItem(
        new WholeLinesSlot(table_view_, [table = table_view_](int room) { return table->whole_rows_height(room); }));
    layout->setStretch(layout->count() - 1, 1);
    layout->addSpacing(8);
    layout->addWidget(copy_button_, 0, Qt::AlignLeft);
    layout->addSpacing(6);
    // Tab follows the eye: the table comes before the button below it.
    // So do screen readers.
    setTabOrder(table_view_, copy_button_);
    order_for_screen_readers({table_view_, copy_button_});

    const auto calc_table = [this] {
        showing_failures(window(), text_named("calculation_failure_title"), [this] { do_calc_table(); });
    };
    connect(calc_button_, &QPushButton::clicked, this, calc_table);
    connect(bpm_entry_, &QLineEdit::returnPressed, this, calc_table);
    connect(span_box_, &SpanBox::returnPressed, this, calc_table);
    connect(copy_button_, &QPushButton::clicked, this, &ShiftTablePanel::copy_table);
    connect(table_view_, &ShiftTableView::copy_requested, this,
            [this] { showing_failures(window(), text_named("copy_failure_title"), [this] { copy_selected_rows(); }); });
    connect(table_view_, &ShiftTableView::copy_table_requested, this, &ShiftTablePanel::copy_table);
    connect(table_view_, &ShiftTableView::whole_row_requested, this, [this](int row) {
        showing_failures(window(), text_named("whole_row_failure_title"), [this, row] { show_whole_row(row); });
    });
}

void ShiftTablePanel::do_calc_table()
{
    TableRefill refill = refill_table(bpm_entry_->text().toStdString(), span_box_->text_value().toStdString());
    if (!refill.message.empty()) {
        show_message(window(), refill.message);
    }
    if (refill.at_fault == Field::bpm) {
        select_for_typing_anew(bpm_entry_);
    }
    if (!refill.replaces_table()) {
        return;
    }
    table_model_->set_base_colour(QColor(QLatin1String(palette::base_row)));
    table_model_->replace_rows(std::move(refill.rows), refill.base_row);
    // The reference row is what the eye looks for first.
    table_view_->centre_on_row(table_model_->base_row());
}

void ShiftTablePanel::copy_table()
{
    try {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setMimeData(table_model_->copy_data().release());
    } catch (const std::exception& error) {
        show_message(window(), QMessageBox::Critical, QString::fromUtf8(text_named("copy_failure_title")),
                     failure_text(error));
        return;
    }
    show_message(window(), message_named("copied"));
}

void ShiftTablePanel::show_whole_row(int row)
{
    show_row_whole(window(), *table_model_, row);
}

void ShiftTablePanel::copy_selected_rows()
{
    QGuiApplication::clipboard()->setMimeData(table_model_->copy_data(table_view_->selected_rows()).release());
}

}  // namespace tempolift
