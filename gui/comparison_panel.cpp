#include "comparison_panel.hpp"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "accessible_field.hpp"
#include "calc/decisions.hpp"
#include "calc/texts.hpp"
#include "controls.hpp"
#include "loop_dialog.hpp"
#include "message_box.hpp"
#include "result_area.hpp"
#include "whole_lines_slot.hpp"

namespace tempolift {
ComparisonPanel::ComparisonPanel(const QLineEdit* table_bpm, QWidget* parent)
    : QGroupBox(QString::fromUtf8(text_named("comparison_title")), parent),
      table_bpm_(table_bpm),
      start_entry_(make_entry(table_bpm->text(), this)),
      target_entry_(make_entry(QString::fromUtf8(text_named("target_default")), this)),
      calc_button_(make_button(text_named("calculate_comparison"), this)),
      loop_button_(make_button(text_named("loop_button"), this)),
      result_area_(new ResultArea(this))
{
    // The frame's title names the whole panel; the report inside has a name
    // of its own, so that it is not heard twice.
    result_area_->setAccessibleName(QString::fromUtf8(text_named("report_name")));

    QVBoxLayout* layout = lay_out_panel(
        this, {{text_named("start_label"), start_entry_, 0}, {text_named("target_label"), target_entry_, 18}},
        {calc_button_, loop_button_});
    layout->addItem(new WholeLinesSlot(result_area_, [report = result_area_](int room) {
        return report->whole_lines_height(room);
    }));
    layout->setStretch(layout->count() - 1, 1);
    order_for_screen_readers({result_area_});

    const auto calc_delta = [this] {
        showing_failures(window(), text_named("calculation_failure_title"), [this] { do_calc_delta(); });
    };
    connect(calc_button_, &QPushButton::clicked, this, calc_delta);
    connect(start_entry_, &QLineEdit::returnPressed, this, calc_delta);
    connect(target_entry_, &QLineEdit::returnPressed, this, calc_delta);
    connect(loop_button_, &QPushButton::clicked, this, &ComparisonPanel::open_loop_dialog);
    // Typed, pasted, undone or followed: the start is the text from then on.
    connect(start_entry_, &QLineEdit::textChanged, this, [this] { start_tempo_.reset(); });
}

void ComparisonPanel::sync_bottom(const QString& table_bpm_text)
{
    start_tempo_.reset();  // even when the text it takes is the one shown
    start_entry_->setText(table_bpm_text);
}

void ComparisonPanel::open_loop_dialog()
{
    if (loop_dialog_ == nullptr) {
        // The window's, not the panel's: Qt has a group box label what it
        // holds, and Orca would name the dialog by the panel's title.
        loop_dialog_ = new LoopDialog(window());
        connect(loop_dialog_, &QDialog::accepted, this, [this] {
            showing_failures(window(), text_named("calculation_failure_title"),
                             [this] { use_loop_tempo(loop_dialog_->tempo(), loop_dialog_->shown_tempo()); });
        });
    }
    loop_dialog_->open();
}

void ComparisonPanel::use_loop_tempo(double tempo, const QString& shown)
{
    start_entry_->setText(shown);
    start_tempo_ = tempo;
    do_calc_delta();
}

void ComparisonPanel::do_calc_delta()
{
    const TempoComparison comparison =
        compare_tempos(start_entry_->text().toStdString(), target_entry_->text().toStdString(),
                       table_bpm_->text().toStdString(), start_tempo_);
    if (!comparison.message.empty()) {
        show_message(window(), comparison.message);
    }
    if (comparison.at_fault != Field::none) {
        select_for_typing_anew(comparison.at_fault == Field::start ? start_entry_ : target_entry_);
    }
    if (comparison.replaces_report()) {
        result_area_->setPlainText(QString::fromStdString(comparison.report));
    }
}

}  // namespace tempolift
