// A loop's tempo from its length and its beats, and every way its fields
// can give none, each with the message the user reads.
#include "calc/loop_tempo.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "calc/texts.hpp"

namespace tempolift {
namespace {

constexpr auto seconds = LengthUnit::seconds;
constexpr auto samples = LengthUnit::samples;
constexpr auto beats = BeatsUnit::beats;
constexpr auto bars = BeatsUnit::bars;

struct LoopCase {
    LoopFields loop;
    double tempo;
};

TEST(LoopTempo, SixtyTimesTheBeatsOverTheSecondsRoundedOnce)
{
    const LoopCase cases[] = {
        {{"7.5", seconds, "", "16", beats, ""}, 128.0},
        {{"7,5", seconds, "", "16", beats, ""}, 128.0},
        {{" 75e-1 ", seconds, "", " 16 ", beats, ""}, 128.0},
        {{"+7.500", seconds, "", "+016", beats, ""}, 128.0},
        {{"330750", samples, "44100", "16", beats, ""}, 128.0},
        {{"360000", samples, "48000", "16", beats, ""}, 128.0},
        {{"7.5", seconds, "", "4", bars, "4"}, 128.0},
        {{"7.5", seconds, "", "4", bars, "3"}, 96.0},
        {{"330750", samples, "44100", "4", bars, "3"}, 96.0},
        {{"2", seconds, "", "1", beats, ""}, 30.0},
        // 60 × 4 / 1.001 in doubles gives 239.76023976023978: 1.001 is no
        // double, and the division rounds a second time.
        {{"1.001", seconds, "", "4", beats, ""}, 239.76023976023976},
        {{"300004", samples, "44100", "16", beats, ""}, 141.11811842508766},
        // Counts beyond 64 bits, and powers of ten far from the digits.
        {{"2", seconds, "", "12345678901234567890123", beats, ""}, 3.70370367037037e+23},
        {{"1e320", seconds, "", "16", beats, ""}, 9.6e-318},
        {{"0.000000000000000000000000000000075", seconds, "", "16", beats, ""}, 1.28e34},
        // Fields that do not count are not read.
        {{"7.5", seconds, "0", "16", beats, "0"}, 128.0},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.loop.length << "\" \"" << c.loop.sample_rate << "\" \""
                                          << c.loop.beats << "\" \"" << c.loop.beats_per_bar << '"');
        EXPECT_EQ(loop_tempo(c.loop), c.tempo);
    }
}

struct BadLoop {
    LoopFields loop;
    LoopFault fault;
    const char* message;
};

TEST(LoopTempo, EachBadFieldFailsWithItsMessage)
{
    const char* const seconds_message = "Entre une durée positive en secondes (ex: 7.5 ou 7,5).";
    const char* const samples_message = "Entre un nombre entier positif d’échantillons (ex: 330750).";
    const char* const rate_message =
        "Entre une fréquence entière et positive, en Hz (ex: 44100 ou 48000).";
    const char* const beats_message = "Entre un nombre entier positif de temps (ex: 16).";
    const char* const bars_message = "Entre un nombre entier positif de mesures (ex: 4).";
    const char* const per_bar_message = "Entre un nombre entier positif de temps par mesure (ex: 4 ou 3).";
    const char* const range_message = "Cette boucle donne un tempo trop grand ou trop petit pour être calculé.";
    const std::string huge_rate = "1" + std::string(400, '0');
    const BadLoop cases[] = {
        // Zero, negative, not finite, not a number.
        {{"0", seconds, "", "16", beats, ""}, LoopFault::seconds, seconds_message},
        {{"0,000", seconds, "", "16", beats, ""}, LoopFault::seconds, seconds_message},
        {{"-0", seconds, "", "16", beats, ""}, LoopFault::seconds, seconds_message},
        {{"-7.5", seconds, "", "16", beats, ""}, LoopFault::seconds, seconds_message},
        {{"inf", seconds, "", "16", beats, ""}, LoopFault::seconds, seconds_message},
        {{"NaN", seconds, "", "16", beats, ""}, LoopFault::seconds, seconds_message},
        {{"abc", seconds, "", "16", beats, ""}, LoopFault::seconds, seconds_message},
        {{"", seconds, "", "16", beats, ""}, LoopFault::seconds, seconds_message},
        {{"7.5 s", seconds, "", "16", beats, ""}, LoopFault::seconds, seconds_message},
        {{"1,000.5", seconds, "", "16", beats, ""}, LoopFault::seconds, seconds_message},
        {{"0", samples, "44100", "16", beats, ""}, LoopFault::samples, samples_message},
        {{"-330750", samples, "44100", "16", beats, ""}, LoopFault::samples, samples_message},
        {{"330750.5", samples, "44100", "16", beats, ""}, LoopFault::samples, samples_message},
        {{"3e5", samples, "44100", "16", beats, ""}, LoopFault::samples, samples_message},
        {{"", samples, "44100", "16", beats, ""}, LoopFault::samples, samples_message},
        {{"330750", samples, "0", "16", beats, ""}, LoopFault::sample_rate, rate_message},
        {{"330750", samples, "-44100", "16", beats, ""}, LoopFault::sample_rate, rate_message},
        {{"330750", samples, "44,1", "16", beats, ""}, LoopFault::sample_rate, rate_message},
        {{"330750", samples, "inf", "16", beats, ""}, LoopFault::sample_rate, rate_message},
        {{"330750", samples, "", "16", beats, ""}, LoopFault::sample_rate, rate_message},
        {{"7.5", seconds, "", "0", beats, ""}, LoopFault::beats, beats_message},
        {{"7.5", seconds, "", "-16", beats, ""}, LoopFault::beats, beats_message},
        {{"7.5", seconds, "", "16.5", beats, ""}, LoopFault::beats, beats_message},
        {{"7.5", seconds, "", "seize", beats, ""}, LoopFault::beats, beats_message},
        {{"7.5", seconds, "", "", beats, ""}, LoopFault::beats, beats_message},
        {{"7.5", seconds, "", "0", bars, "4"}, LoopFault::bars, bars_message},
        {{"7.5", seconds, "", "4,5", bars, "4"}, LoopFault::bars, bars_message},
        {{"7.5", seconds, "", "4", bars, "0"}, LoopFault::beats_per_bar, per_bar_message},
        {{"7.5", seconds, "", "4", bars, "-3"}, LoopFault::beats_per_bar, per_bar_message},
        {{"7.5", seconds, "", "4", bars, ""}, LoopFault::beats_per_bar, per_bar_message},
        // A tempo past the largest double, or below the least.
        {{"1e-400", seconds, "", "16", beats, ""}, LoopFault::out_of_range, range_message},
        {{"1e-99999999999999", seconds, "", "16", beats, ""}, LoopFault::out_of_range, range_message},
        {{"1e400", seconds, "", "16", beats, ""}, LoopFault::out_of_range, range_message},
        {{"1e99999999999999999999", seconds, "", "16", beats, ""}, LoopFault::out_of_range, range_message},
        {{"1", samples, "1e400", "16", beats, ""}, LoopFault::sample_rate, rate_message},
        {{"1", samples, huge_rate, "16", beats, ""}, LoopFault::out_of_range, range_message},
        // The first field at fault, in the dialog's order.
        {{"0", samples, "0", "0", beats, ""}, LoopFault::samples, samples_message},
        {{"330750", samples, "0", "0", bars, "0"}, LoopFault::sample_rate, rate_message},
        {{"7.5", seconds, "0", "0", bars, "0"}, LoopFault::bars, bars_message},
    };
    for (const BadLoop& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.loop.length << "\" \"" << c.loop.sample_rate << "\" \""
                                          << c.loop.beats << "\" \"" << c.loop.beats_per_bar << '"');
        try {
            loop_tempo(c.loop);
            ADD_FAILURE() << "no failure";
        } catch (const LoopError& error) {
            EXPECT_EQ(error.fault(), c.fault);
            EXPECT_EQ(error.what(), loop_fault_message(c.fault));
            EXPECT_EQ(find_message(error.what())->text, c.message);
            EXPECT_EQ(find_message(loop_fault_message(c.fault))->title, "Boucle invalide");
        }
    }
}

TEST(LoopFieldsFromWords, SecondsOrSamplesAtARateAndBeatsOrBars)
{
    const struct {
        const char* length;
        const char* beats;
        LoopFields loop;
    } cases[] = {
        {"7.5", "16", {"7.5", seconds, "", "16", beats, ""}},
        {"7,5", "4m", {"7,5", seconds, "", "4", bars, "4"}},
        {"7,5", "4m3", {"7,5", seconds, "", "4", bars, "3"}},
        {"330750@44100", "16", {"330750", samples, "44100", "16", beats, ""}},
        {"@44100", "m", {"", samples, "44100", "", bars, "4"}},
        {"330750@", "16m4m", {"330750", samples, "", "16", bars, "4m"}},
        {"1@2@3", "4M", {"1", samples, "2@3", "4M", beats, ""}},
    };
    for (const auto& c : cases) {
        const LoopFields read = loop_fields_from_words(c.length, c.beats);
        SCOPED_TRACE(::testing::Message() << c.length << ' ' << c.beats);
        EXPECT_EQ(read.length, c.loop.length);
        EXPECT_EQ(read.length_unit, c.loop.length_unit);
        EXPECT_EQ(read.sample_rate, c.loop.sample_rate);
        EXPECT_EQ(read.beats, c.loop.beats);
        EXPECT_EQ(read.beats_unit, c.loop.beats_unit);
        EXPECT_EQ(read.beats_per_bar, c.loop.beats_per_bar);
    }
}

}  // namespace
}  // namespace tempolift
