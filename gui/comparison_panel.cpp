#include "comparison_panel.hpp"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "calc/calc_error.hpp"
#include "calc/comparison_text.hpp"
#include "calc/semitones.hpp"
#include "controls.hpp"
#include "entry_width.hpp"
#include "failure_text.hpp"
#include "message_box.hpp"
#include "palette.hpp"
#include "result_area.hpp"
#include "tempo_input.hpp"
#include "whole_lines_slot.hpp"

namespace tempolift {
ComparisonPanel::ComparisonPanel(const QLineEdit* table_bpm, QWidget* parent)
    : QGroupBox(QStringLiteral("Comparer deux BPM → Transpose + Fine"), parent),
      table_bpm_(table_bpm),
      start_entry_(make_entry(table_bpm->text(), this)),
      target_entry_(make_entry(QStringLiteral("170"), this)),
      calc_button_(make_button(QStringLiteral("Ca&lculer Δ"), this)),
      result_area_(new ResultArea(this))
{
    set_width_in_characters(start_entry_, 10);
    set_width_in_characters(target_entry_, 10);
    // The frame's title names the whole panel; the report inside has a name
    // of its own, so that it is not heard twice.
    result_area_->setAccessibleName(QStringLiteral("Résultat"));

    QLabel* start_label = make_field_label(QStringLiteral("BPM de &départ"), start_entry_, this);
    QLabel* target_label = make_field_label(QStringLiteral("BPM c&ible"), target_entry_, this);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(0);
    controls->addWidget(start_label);
    controls->addSpacing(8);
    controls->addWidget(start_entry_);
    controls->addSpacing(18);
    controls->addWidget(target_label);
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
    layout->addItem(new WholeLinesSlot(result_area_, [report = result_area_](int room) {
        return report->whole_lines_height(room);
    }));
    layout->setStretch(layout->count() - 1, 1);
    order_for_screen_readers({start_label, start_entry_, target_label, target_entry_, calc_button_, result_area_});

    const auto calc_delta = [this] { showing_failures(window(), "Erreur calcul", [this] { do_calc_delta(); }); };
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
        show_message(window(), QMessageBox::Critical, QStringLiteral("Entrées invalides"),
                     QStringLiteral("Entre deux BPM positifs (ex: 128 et 170)."));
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
