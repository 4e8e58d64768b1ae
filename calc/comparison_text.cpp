#include "comparison_text.hpp"

#include "formats.hpp"

namespace tempolift {
namespace {

// The eight lines (two of them blank) that close both layouts.
std::string renoise_ableton_settings(const DeltaDetails& d)
{
    // Built once because both programs get the same whole-semitone shift; only their fine steps
    // differ.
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

}  // namespace

// The tempos appear only in the first line and the rest comes from d, so d must belong to this
// same pair; nothing here checks it.
std::string terminal_comparison_text(double bpm_base, double bpm_target, const DeltaDetails& d)
{
    return "BPM départ: " + fmt_bpm(bpm_base) + "  →  BPM cible: " + fmt_bpm(bpm_target) + "\n"
           "Δ exact: " + fmt_signed_fixed(d.st_exact, 4) + " st   |   Transpose arrondi: " + fmt_signed_int(d.st_round) + " st\n"
           "Reste: " + fmt_signed_fixed(d.rem_st, 4) + " st   (~ " + fmt_signed_fixed(d.rem_st * 100.0, 2) + " base100)\n"
           + renoise_ableton_settings(d);
}

std::string window_comparison_text(double bpm_start, double bpm_target, const DeltaDetails& d)
{
    // A rem_st of 0.25 shows as 25.00 in base100, with two decimals, whereas the Detune below is a
    // whole number.
    return "BPM départ : " + fmt_bpm(bpm_start) + "   →   BPM cible : " + fmt_bpm(bpm_target) + "\n"
           "Δ exact : " + fmt_signed_fixed(d.st_exact, 4) + " demi-tons\n"
           "Transpose (arrondi au plus proche) : " + fmt_signed_int(d.st_round) + " st\n"
           "Reste : " + fmt_signed_fixed(d.rem_st, 4) + " st  (~ " + fmt_signed_fixed(d.rem_st * 100.0, 2) + " base100)\n"
           + renoise_ableton_settings(d);
}

}  // namespace tempolift
