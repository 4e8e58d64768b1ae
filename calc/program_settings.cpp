/*
 * Lays out one DeltaDetails as the fixed French text of two settings blocks.
 */
#include "program_settings.hpp"

#include "formats.hpp"

namespace tempolift {

std::string fmt_program_settings(const DeltaDetails& d)
{
    // Both blocks share the transpose; only the fine-tune scale differs: a remainder of 0.25 gives
    // +32 of 128 and +25 of 100.
    const std::string transpose = fmt_signed_int(d.st_round);
    return "\n"
           "Renoise (base 128, −127..+127):\n"
           "  Transpose = " + transpose + " st   |   FineTune = " + fmt_signed_int(d.renoise_fine) + " / 128\n"
           "  BPM obtenu ≈ " + fmt_bpm(d.bpm_near_renoise) + "\n"
           "\n"
           "Ableton (base 100):\n"
           "  Transpose = " + transpose + " st   |   Detune = " + fmt_signed_int(d.ableton_fine) + "\n"
           "  BPM obtenu ≈ " + fmt_bpm(d.bpm_near_ableton) + "\n";
}

}  // namespace tempolift
