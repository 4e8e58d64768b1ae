#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "semitones.hpp"

namespace tempolift {

// The whole values a setting takes, both ends included.
struct SettingRange {
    std::int64_t lowest;
    std::int64_t highest;
};

// Where no range holds a transpose: every whole semitone.
inline constexpr SettingRange any_transpose{std::numeric_limits<std::int64_t>::min(),
                                            std::numeric_limits<std::int64_t>::max()};

// How an instrument shifts by whole semitones.
enum class TransposeBy {
    parameter,    // a transpose of its own, within its range
    note_played,  // the note played: no parameter of its own (any_transpose)
    any,          // a program's own transpose, whose range is its own (any_transpose)
};

// How the instrument shows its fine value.
enum class FineWriting {
    signed_decimal,  // "+5", "-11", "+0"
    hexadecimal,     // the sign, then at least two upper-case digits: "+0B", "-10", "+00"
};

// An instrument (a program, a device, a file format) as its documentation
// describes it. Its setting (transpose t, fine f) shifts the pitch, and so
// the tempo of resampled audio, by t + f / fine_steps semitones.
struct Instrument {
    std::string_view name;  // as musicians know it, with the names of its two settings
    TransposeBy transpose_by;
    SettingRange transpose;
    std::int64_t fine_steps;  // the fine step is 1 / fine_steps semitone: 100 for cents
    SettingRange fine;
    FineWriting fine_writing;
    std::string_view source;  // where the facts above come from
};

// Every instrument the settings are given for, in the order they are shown.
// An instrument more is a record more: everything else goes through this
// list. Each fine range reaches half a semitone either way (instruments.cpp
// checks it as it is compiled), so that the remainder the nearest transpose
// leaves is always within it. The sources are listed in docs/instruments.md
// too, with what they leave open.
inline constexpr Instrument instruments[] = {
    {"Renoise (Transpose, FineTune)", TransposeBy::parameter, {-120, 120}, 128, {-127, 127},
     FineWriting::signed_decimal,
     "Renoise's Lua API definitions, library/renoise/song/instrument/sample.lua: transpose -120..120, "
     "fine_tune -127..127; the step is not stated there, 1/128 as the comparison report has it"},
    {"Ableton Live, clip (Transpose, Detune)", TransposeBy::parameter, {-48, 48}, 100, {-50, 50},
     FineWriting::signed_decimal,
     "Live's manual: Detune of +-50 cents (its Sampler); the clip's +-48 and +-50 ranges from third-party Live "
     "API tools"},
    {"FastTracker 2 / XM (note, finetune)", TransposeBy::note_played, any_transpose, 128, {-128, 127},
     FineWriting::signed_decimal,
     "OpenMPT, ModSample::TransposeToFrequency: frequency = 8363 * 2^((relative note * 128 + finetune) / 1536); "
     "libxmp's and MikMod's headers: finetune -128..127"},
    {"ProTracker MOD (note, finetune)", TransposeBy::note_played, any_transpose, 8, {-8, 7},
     FineWriting::signed_decimal,
     "tracker documentation: finetune a nibble in two's complement, -8..+7, in eighths of a semitone; the "
     "periods are rounded in the format's tables"},
    {"Elektron Analog Rytm (TUN, FIN)", TransposeBy::parameter, {-24, 24}, 64, {-64, 63},
     FineWriting::signed_decimal,
     "the instrument's manual as its users quote it: \"TUN ... Range (-24-+24)\", \"FIN ... The whole range "
     "(-64-+63) spans one semitone down and one semitone up\""},
    {"Akai MPC (Semi, Fine)", TransposeBy::parameter, {-36, 36}, 100, {-99, 99}, FineWriting::signed_decimal,
     "MPC user guide (Live, One, X), program edit: Semi +-36, Fine +-99"},
    {"SFZ (transpose, tune)", TransposeBy::parameter, {-127, 127}, 100, {-100, 100}, FineWriting::signed_decimal,
     "SFZ format documentation: the transpose and tune opcodes"},
    {"Cents (la plupart des DAW)", TransposeBy::any, any_transpose, 100, {-50, 50}, FineWriting::signed_decimal,
     "the definition of the cent: 1/100 semitone, -50..+50 after the nearest transpose"},
};

// How far a setting reaches.
enum class Reach {
    within,          // the nearest transpose, and the fine value for the rest
    transpose_held,  // the nearest transpose lies beyond its range: held at its end, the fine value covers the rest
    out_of_reach,    // the target lies beyond every setting: the one nearest to it
};

// The setting of an instrument for a start and a target tempo: the nearest
// transpose within its range, then the nearest fine value within its range
// for what is left, both ties to even as delta_details rounds them (whose
// transpose and fine values they are where the ranges hold them); beyond
// the ranges, the setting nearest to the target that the instrument can take.
struct InstrumentSetting {
    std::int64_t transpose;
    std::int64_t fine;
    double bpm;        // the tempo the setting really gives, by bpm_for_semitones
    double bpm_off;    // bpm minus the target
    double cents_off;  // the setting's shift minus the exact distance, in cents
    Reach reach;
};

// The instrument's setting for the breakdown d of start to target. Throws
// CalcError when its tempo overflows a double.
InstrumentSetting instrument_setting(const Instrument& instrument, double bpm_start, double bpm_target,
                                     const DeltaDetails& d);

}  // namespace tempolift
