#include "comparison_panel.hpp"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "calc/calc_error.hpp"
#include "calc/comparison_text.hpp"
#include "calc/semitones.hpp"
#include "calc/texts.hpp"
#include "controls.hpp"
#include "message_box.hpp"
#include "palette.hpp"
#include "result_area.hpp"
#include "tempo_input.hpp"

namespace tempolift {
ComparisonPanel::ComparisonPanel(const QLineEdit* table_bpm, QWidget* parent)
    : QGroupBox(QString::fromUtf8(text_named("comparison_title")), parent),
      table_bpm_(table_bpm),
      start_entry_(make_entry(table_bpm->text(), this)),
      target_entry_(make_entry(QString::fromUtf8(text_named("target_default")), this)),
      calc_button_(make_button(text_named("calculate_comparison"), this)),
      result_area_(new ResultArea(this))
{
    // The frame's title names the whole panel; the report inside has a name
    // of its own, so that it is not heard twice.
    result_area_->setAccessibleName(QString::fromUtf8(text_named("report_name")));

    auto* controls = new QHBoxLayout;
    controls->setSpacing(0);
    controls->addWidget(make_field_label(text_named("start_label"), start_entry_, this));
    controls->addSpacing(8);
    controls->addWidget(start_entry_);
    controls->addSpacing(18);
    controls->addWidget(make_field_label(text_named("target_label"), target_entry_, this));
    controls->addSpacing(8);
    controls->addWidget(target_entry_);
    controls->addSpacing(18);
    controls->addWidget(calc_button_);
    controls->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(palette::frame_margins);
    layout->setSpacing(0);
    layout->addLayout(controls);
    layout->addSpacing(10);
    layout->addWidget(result_area_, 1);

    const auto calc_delta = [this] {
        showing_failures(window(), text_named("calculation_failure_title"), [this] { do_calc_delta(); });
    };
    connect(calc_button_, &QPushButton::clicked, this, calc_delta);
    connect(start_entry_, &QLineEdit::returnPressed, this, calc_delta);
    connect(target_entry_, &QLineEdit::returnPressed, this, calc_delta);
}

void ComparisonPanel::sync_bottom(const QString& table_bpm_text)
{
    start_entry_->setText(table_bpm_text);
}

void ComparisonPanel::do_calc_delta()
{
    // An empty start field compares from the upper panel's tempo.
    const QString start_text =
        start_entry_->text().trimmed().isEmpty() ? table_bpm_->text() : start_entry_->text();
    const auto start = positive_tempo(start_text);
    const auto target = positive_tempo(target_entry_->text());
    if (!start || !target) {
        show_message(window(), message_named("invalid_pair"));
        // Back in the first field at fault with its text selected: what is
        // typed next replaces it.
        QLineEdit* at_fault = start ? target_entry_ : start_entry_;
        at_fault->setFocus(Qt::OtherFocusReason);
        at_fault->selectAll();
        return;
    }
    DeltaDetails details{};
    try {
        details = delta_details(*start, *target);
    } catch (const CalcError&) {
        // Tempos too far apart for a double: nothing to show, the old report stays.
        return;
    }
    result_area_->setPlainText(QString::fromStdString(window_comparison_text(*start, *target, details)));
}

}  // namespace tempolift
