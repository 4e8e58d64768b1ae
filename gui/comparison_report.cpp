/*
 * Lays out as French text two tempos and a difference already worked out by the caller; only the
 * remainder's base100 form is computed here.
 */
#include "comparison_report.hpp"

#include "formats.hpp"
#include "program_settings.hpp"

namespace tempolift {

std::string comparison_report(double bpm_start, double bpm_target, const DeltaDetails& d)
{
    // Adjacent literals join before + applies, so each "\n" ends one line and the same string
    // opens the next. A rem_st of -0.25 gives -25 in base100.
    return "BPM départ : " + fmt_bpm(bpm_start) + "   →   BPM cible : " + fmt_bpm(bpm_target) + "\n"
           "Δ exact : " + fmt_signed_fixed(d.st_exact, 4) + " demi-tons\n"
           "Transpose (arrondi au plus proche) : " + fmt_signed_int(d.st_round) + " st\n"
           "Reste : " + fmt_signed_fixed(d.rem_st, 4) + " st  (~ " + fmt_signed_fixed(d.rem_st * 100.0, 2) + " base100)\n"
           + fmt_program_settings(d);
}

}  // namespace tempolift
