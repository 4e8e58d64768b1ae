#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "calc/loop_tempo.hpp"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tempolift {

// The loop's dialog: a loop's length and the beats it holds in, its tempo
// out, which becomes the comparison's start tempo. The rate counts only for
// a length in samples and the beats per bar only for bars: each is dimmed,
// and skipped by Tab, while it does not count. It keeps what was typed from
// one opening to the next.
class LoopDialog : public QDialog {
    Q_OBJECT

public:
    explicit LoopDialog(QWidget* parent = nullptr);

    QLineEdit* length_entry() const { return length_entry_; }
    QRadioButton* seconds_choice() const { return seconds_choice_; }  // the length in seconds, or
    QRadioButton* samples_choice() const { return samples_choice_; }  // in samples
    QLineEdit* rate_entry() const { return rate_entry_; }
    QLineEdit* beats_entry() const { return beats_entry_; }
    QRadioButton* beats_choice() const { return beats_choice_; }  // a count of beats, or
    QRadioButton* bars_choice() const { return bars_choice_; }    // of bars
    QLineEdit* beats_per_bar_entry() const { return beats_per_bar_entry_; }
    QPushButton* apply_button() const { return apply_button_; }
    QPushButton* cancel_button() const { return cancel_button_; }

    // The loop's tempo once the dialog is accepted: exact, and as the start
    // field shows it.
    double tempo() const { return tempo_; }
    const QString& shown_tempo() const { return shown_tempo_; }

public slots:
    // The length in its field with its text selected, as the dialog opens.
    void open() override;
    // Accepts the dialog with the loop's tempo, or shows the box that says
    // which field gives none and puts the keyboard back in it.
    void do_apply();

private slots:
    // Dims the fields that do not count for the units chosen.
    void show_counting_fields();

private:
    QLineEdit* length_entry_;
    QRadioButton* seconds_choice_;
    QRadioButton* samples_choice_;
    QLineEdit* rate_entry_;
    QLineEdit* beats_entry_;
    QRadioButton* beats_choice_;
    QRadioButton* bars_choice_;
    QLineEdit* beats_per_bar_entry_;
    QPushButton* apply_button_;
    QPushButton* cancel_button_;
    QLabel* rate_label_ = nullptr;
    QLabel* beats_per_bar_label_ = nullptr;
    double tempo_ = 0.0;
    QString shown_tempo_;
};

}  // namespace tempolift
