#pragma once

#include <string_view>

#include "calc/calc_error.hpp"

namespace tempolift {

// How a loop's length is given, and how the beats it holds are counted.
enum class LengthUnit { seconds, samples };
enum class BeatsUnit { beats, bars };

// A loop's length and the beats it holds, as typed: seconds as the tempo
// input rule reads a tempo ("7.5", "7,5"), samples, the sample rate in Hz,
// beats, bars and beats per bar as whole numbers.
struct LoopFields {
    std::string_view length;
    LengthUnit length_unit = LengthUnit::seconds;
    std::string_view sample_rate;  // for a length in samples
    std::string_view beats;        // beats, or bars
    BeatsUnit beats_unit = BeatsUnit::beats;
    std::string_view beats_per_bar;  // for a count of bars
};

// What keeps a loop from having a tempo: a field that is no positive number
// of its kind (zero, negative, not finite, not a number; a rate of zero), or
// a tempo beyond the doubles, infinite or rounded to zero.
enum class LoopFault { seconds, samples, sample_rate, beats, bars, beats_per_bar, out_of_range };

// The failure of a loop's tempo; what() is the name of the message box that
// tells it, in French (loop_fault_message).
class LoopError : public CalcError {
public:
    explicit LoopError(LoopFault fault);
    LoopFault fault() const { return fault_; }

private:
    LoopFault fault_;
};

// The name of the message box (calc/texts.hpp) that tells the fault.
std::string_view loop_fault_message(LoopFault fault);

// 60 × beats / seconds, or 60 × beats × rate / samples: the typed digits
// multiplied as whole numbers and divided once, rounded to the nearest
// double (16 beats in 7.5 s, or in 330750 samples at 44100 Hz, are 128
// exactly). Throws LoopError, the first field at fault in the order above.
double loop_tempo(const LoopFields& loop);

// The command line's two words for a loop: its length in seconds ("7.5",
// "7,5") or as samples at a rate ("330750@44100"), and its beats as a count
// ("16") or as bars ("4m", of 4 beats; "4m3", of 3). The fields are views
// of the words.
LoopFields loop_fields_from_words(std::string_view length, std::string_view beats);

}  // namespace tempolift
