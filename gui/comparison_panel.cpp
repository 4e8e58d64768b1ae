#include "comparison_panel.hpp"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "accessible_field.hpp"
#include "calc/decisions.hpp"
#include "calc/texts.hpp"
#include "controls.hpp"
#include "instrument_dialog.hpp"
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
      instruments_button_(make_button(text_named("show_instruments"), this)),
      result_area_(new ResultArea(this))
{
    // The frame's title names the whole panel; the report inside has a name
    // of its own, so that it is not heard twice.
    result_area_->setAccessibleName(QString::fromUtf8(text_named("report_name")));

    // Narrower than the table's entry, six characters (a tempo such as
    // 131.51), so that the row keeps its three buttons in the window's width.
    set_width_in_characters(start_entry_, 6);
    set_width_in_characters(target_entry_, 6);

    QVBoxLayout* layout = lay_out_panel(
        this, {{text_named("start_label"), start_entry_, 0}, {text_named("target_label"), target_entry_, 12}},
        {calc_button_, loop_button_, instruments_button_});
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
    connect(instruments_button_, &QPushButton::clicked, this, [this] {
        showing_failures(window(), text_named("calculation_failure_title"), [this] { show_instruments(); });
    });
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
    tell_refusal(comparison.message, comparison.at_fault);
    if (comparison.replaces_report()) {
        result_area_->setPlainText(QString::fromStdString(comparison.report));
    }
}

void ComparisonPanel::show_instruments()
{
    const InstrumentComparison answer =
        compare_on_instruments(start_entry_->text().toStdString(), target_entry_->text().toStdString(),
                               table_bpm_->text().toStdString(), start_tempo_);
    tell_refusal(answer.message, answer.at_fault);
    if (answer.shows_instruments()) {
        // Over the window, which waits for it; gone once closed.
        auto* dialog = new InstrumentDialog(answer, window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    }
}

void ComparisonPanel::tell_refusal(std::string_view message, Field at_fault)
{
    if (!message.empty()) {
        show_message(window(), message);
    }
    if (at_fault != Field::none) {
        select_for_typing_anew(at_fault == Field::start ? start_entry_ : target_entry_);
    }
}

}  // namespace tempolift
