#pragma once

#include <QGroupBox>
#include <optional>
#include <string_view>

#include "calc/decisions.hpp"

class QLineEdit;
class QPushButton;

namespace tempolift {

class LoopDialog;
class ResultArea;

// The lower panel: a start and a target tempo in, the transpose and the
// Renoise and Ableton fine values that reach the target out; a button that
// takes the start tempo from a loop (LoopDialog), and one that shows the
// setting on every instrument (InstrumentDialog).
class ComparisonPanel : public QGroupBox {
    Q_OBJECT

public:
    // table_bpm is the upper panel's "Base BPM" entry: the start field begins
    // with its text and falls back to it when left empty.
    explicit ComparisonPanel(const QLineEdit* table_bpm, QWidget* parent = nullptr);

    QLineEdit* start_entry() const { return start_entry_; }    // "BPM de départ": the start tempo as typed
    QLineEdit* target_entry() const { return target_entry_; }  // "BPM cible": the target tempo as typed
    QPushButton* calc_button() const { return calc_button_; }
    QPushButton* loop_button() const { return loop_button_; }  // "Boucle…": opens the loop's dialog
    QPushButton* instruments_button() const { return instruments_button_; }  // "Instruments…"
    ResultArea* result_area() const { return result_area_; }
    // The loop's dialog, once opened.
    LoopDialog* loop_dialog() const { return loop_dialog_; }

public slots:
    // Validates both tempos and rewrites the result area.
    void do_calc_delta();
    // Validates both tempos as do_calc_delta does (from a loop's exact tempo
    // too) and opens the setting on every instrument for them, over the
    // window; the report stays.
    void show_instruments();
    // Replaces the start field's text by the upper panel's, untrimmed and unchecked.
    void sync_bottom(const QString& table_bpm_text);
    // Opens the loop's dialog, whose tempo becomes the start tempo.
    void open_loop_dialog();
    // Puts a loop's tempo in the start field, as shown, and compares from
    // its exact value while the field's text stays as it is put.
    void use_loop_tempo(double tempo, const QString& shown);

private:
    // The message box a refused comparison names, then the keyboard back in
    // the field at fault.
    void tell_refusal(std::string_view message, Field at_fault);

    const QLineEdit* table_bpm_;
    QLineEdit* start_entry_;
    QLineEdit* target_entry_;
    QPushButton* calc_button_;
    QPushButton* loop_button_;
    QPushButton* instruments_button_;
    ResultArea* result_area_;
    LoopDialog* loop_dialog_ = nullptr;
    // The exact tempo the start field shows rounded, until its text changes.
    std::optional<double> start_tempo_;
};

}  // namespace tempolift
