#include "loop_dialog.hpp"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <string>

#include "accessible_field.hpp"
#include "calc/decisions.hpp"
#include "calc/texts.hpp"
#include "controls.hpp"
#include "message_box.hpp"
#include "palette.hpp"

namespace tempolift {
namespace {

// One of two units, in the fields' colours: its round mark on their dark.
QRadioButton* make_choice(std::string_view text, QWidget* parent)
{
    auto* choice = new QRadioButton(QString::fromUtf8(text), parent);
    choice->setPalette(palette::field_palette(choice->palette()));
    return choice;
}

// The two units of a field side by side, one of them chosen, named as a
// whole for screen readers: each pair is a group of its own, where the
// arrows move the choice and Tab stops once.
QWidget* choice_pair(QRadioButton* first, QRadioButton* second, std::string_view name, QWidget* parent)
{
    auto* pair = new QWidget(parent);
    pair->setAccessibleName(QString::fromUtf8(name));
    auto* layout = new QHBoxLayout(pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    first->setParent(pair);
    second->setParent(pair);
    layout->addWidget(first);
    layout->addWidget(second);
    first->setChecked(true);
    return pair;
}

}  // namespace

LoopDialog::LoopDialog(QWidget* parent)
    : QDialog(parent),
      length_entry_(make_entry(QString(), this)),
      seconds_choice_(make_choice(text_named("loop_seconds"), this)),
      samples_choice_(make_choice(text_named("loop_samples"), this)),
      rate_entry_(make_entry(QString::fromUtf8(text_named("loop_rate_default")), this)),
      beats_entry_(make_entry(QString(), this)),
      beats_choice_(make_choice(text_named("loop_beats"), this)),
      bars_choice_(make_choice(text_named("loop_bars"), this)),
      beats_per_bar_entry_(make_entry(QString::fromUtf8(text_named("loop_beats_per_bar_default")), this)),
      apply_button_(make_button(text_named("loop_apply"), this)),
      cancel_button_(make_button(text_named("loop_cancel"), this))
{
    setWindowTitle(QString::fromUtf8(text_named("loop_title")));
    // A window of its own: the main window's colours are not handed down to it.
    setPalette(palette::window_palette(palette()));
    setAutoFillBackground(true);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(8);
    auto* hint = new QLabel(QString::fromUtf8(text_named("loop_hint")), this);
    fields->addWidget(hint, 0, 0, 1, 3);
    fields->addWidget(make_field_label(text_named("loop_length_label"), length_entry_, this), 1, 0);
    fields->addWidget(length_entry_, 1, 1);
    fields->addWidget(choice_pair(seconds_choice_, samples_choice_, text_named("loop_length_unit_name"), this), 1, 2);
    rate_label_ = make_field_label(text_named("loop_rate_label"), rate_entry_, this);
    fields->addWidget(rate_label_, 2, 0);
    fields->addWidget(rate_entry_, 2, 1);
    fields->addWidget(make_field_label(text_named("loop_beats_label"), beats_entry_, this), 3, 0);
    fields->addWidget(beats_entry_, 3, 1);
    fields->addWidget(choice_pair(beats_choice_, bars_choice_, text_named("loop_beats_unit_name"), this), 3, 2);
    beats_per_bar_label_ = make_field_label(text_named("loop_beats_per_bar_label"), beats_per_bar_entry_, this);
    fields->addWidget(beats_per_bar_label_, 4, 0);
    fields->addWidget(beats_per_bar_entry_, 4, 1);
    fields->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(apply_button_);
    buttons->addWidget(cancel_button_);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(0);
    layout->addLayout(fields);
    layout->addSpacing(14);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Tab in reading order: each field, then its units.
    setTabOrder(length_entry_, seconds_choice_);
    setTabOrder(samples_choice_, rate_entry_);
    setTabOrder(rate_entry_, beats_entry_);
    setTabOrder(beats_entry_, beats_choice_);
    setTabOrder(bars_choice_, beats_per_bar_entry_);
    setTabOrder(beats_per_bar_entry_, apply_button_);

    // Return in a field applies the loop, Escape closes the dialog.
    apply_button_->setDefault(true);
    show_counting_fields();
    connect(samples_choice_, &QRadioButton::toggled, this, &LoopDialog::show_counting_fields);
    connect(bars_choice_, &QRadioButton::toggled, this, &LoopDialog::show_counting_fields);
    connect(apply_button_, &QPushButton::clicked, this, [this] {
        showing_failures(this, text_named("calculation_failure_title"), [this] { do_apply(); });
    });
    connect(cancel_button_, &QPushButton::clicked, this, &QDialog::reject);
}

void LoopDialog::open()
{
    QDialog::open();
    select_for_typing_anew(length_entry_);
}

void LoopDialog::show_counting_fields()
{
    const bool samples = samples_choice_->isChecked();
    rate_label_->setEnabled(samples);
    rate_entry_->setEnabled(samples);
    const bool bars = bars_choice_->isChecked();
    beats_per_bar_label_->setEnabled(bars);
    beats_per_bar_entry_->setEnabled(bars);
}

void LoopDialog::do_apply()
{
    const std::string length = length_entry_->text().toStdString();
    const std::string rate = rate_entry_->text().toStdString();
    const std::string beats = beats_entry_->text().toStdString();
    const std::string beats_per_bar = beats_per_bar_entry_->text().toStdString();
    const LoopStart start =
        loop_start({length, samples_choice_->isChecked() ? LengthUnit::samples : LengthUnit::seconds, rate, beats,
                    bars_choice_->isChecked() ? BeatsUnit::bars : BeatsUnit::beats, beats_per_bar});
    if (!start.message.empty()) {
        show_message(this, start.message);
    }
    QLineEdit* at_fault = start.at_fault == Field::loop_rate            ? rate_entry_
                          : start.at_fault == Field::loop_beats         ? beats_entry_
                          : start.at_fault == Field::loop_beats_per_bar ? beats_per_bar_entry_
                          : start.at_fault == Field::loop_length        ? length_entry_
                                                                        : nullptr;
    if (at_fault != nullptr) {
        select_for_typing_anew(at_fault);
    }
    if (start.tempo) {
        tempo_ = *start.tempo;
        shown_tempo_ = QString::fromStdString(start.shown);
        accept();
    }
}

}  // namespace tempolift
