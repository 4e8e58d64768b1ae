// What the window and the web page decide from their fields' texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "calc/decisions.hpp"
#include "calc/instrument_text.hpp"

namespace tempolift {
namespace {

TEST(PositiveTempo, TakesFinitePositiveNumbersOnly)
{
    struct Case {
        const char* text;
        std::optional<double> tempo;
    };
    const Case cases[] = {
        {"128", 128.0}, {" 12,5\t", 12.5}, {"1e-300", 1e-300}, {"1.7976931348623157e308", 1.7976931348623157e308},
        {"0", std::nullopt}, {"-0", std::nullopt}, {"-128", std::nullopt}, {"1e-400", std::nullopt},
        {"1e400", std::nullopt}, {"inf", std::nullopt}, {"NaN", std::nullopt}, {"", std::nullopt},
        {"12a", std::nullopt}, {"1,000.5", std::nullopt},
        // Trimmed of white space as the window's fields are, Unicode's too.
        {"\u00a0128\u3000", 128.0}, {"\u0085128\u2028", 128.0}, {"\u202f12,5\u205f", 12.5},
        {"128\ufeff", std::nullopt}, {"\u200b128", std::nullopt}, {"\u3000", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(positive_tempo(c.text), c.tempo) << '"' << c.text << '"';
    }
}

TEST(TrimmedFieldText, LeavesOutWhiteSpaceAtEitherEndOnly)
{
    const struct {
        std::string_view text;
        std::string_view trimmed;
    } cases[] = {
        {" \t128\n\r\v\f", "128"},
        {"\u0085\u00a0\u1680 1 2 \u2000\u200a\u2028\u2029\u202f\u205f\u3000", "1 2"},  // inside stays
        {"\u3000", ""},
        {"", ""},
        // Not white space to Qt: the byte order mark, the zero-width space,
        // and characters whose first byte is that of U+0085 or U+00A0.
        {"\ufeff128\ufeff", "\ufeff128\ufeff"},
        {"\u200b128", "\u200b128"},
        {"\u00a9128\u00c2", "\u00a9128\u00c2"},
        // Bytes that are no UTF-8 stay as they are.
        {"\xc2 128 \x85", "\xc2 128 \x85"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trimmed_field_text(c.text), c.trimmed) << '"' << c.text << '"';
    }
}

TEST(RefillTable, FillsRefusesOrEmptiesTheTable)
{
    const struct {
        const char* bpm;
        const char* span;
        TableOutcome outcome;
        std::size_t rows;
        int base_row;
        const char* message;
        Field at_fault;
    } cases[] = {
        {"128", "12", TableOutcome::filled, 25, 12, nullptr, Field::none},
        {" 12,5 ", "3,9", TableOutcome::filled, 7, 3, nullptr, Field::none},
        {"128", "0", TableOutcome::filled, 1, 0, nullptr, Field::none},
        {"128", "-3", TableOutcome::filled, 0, -1, nullptr, Field::none},
        // The tempo is read first: a span that is no number changes nothing.
        {"0", "12", TableOutcome::invalid_bpm, 0, -1, "invalid_bpm", Field::bpm},
        {"abc", "abc", TableOutcome::invalid_bpm, 0, -1, "invalid_bpm", Field::bpm},
        {"", "12", TableOutcome::invalid_bpm, 0, -1, "invalid_bpm", Field::bpm},
        {"128", "abc", TableOutcome::span_unread, 0, -1, nullptr, Field::none},
        {"128", "12288", TableOutcome::too_large, 0, -1, nullptr, Field::none},
    };
    for (const auto& c : cases) {
        const TableRefill refill = refill_table(c.bpm, c.span);
        SCOPED_TRACE(::testing::Message() << '"' << c.bpm << "\" over \"" << c.span << '"');
        EXPECT_EQ(refill.outcome, c.outcome);
        EXPECT_EQ(refill.rows.size(), c.rows);
        EXPECT_EQ(refill.base_row, c.base_row);
        EXPECT_EQ(refill.message, c.message != nullptr ? c.message : "");
        EXPECT_EQ(refill.at_fault, c.at_fault);
        EXPECT_EQ(refill.replaces_table(), c.outcome == TableOutcome::filled || c.outcome == TableOutcome::too_large);
    }
    const TableRefill table = refill_table("128", "12");
    EXPECT_EQ(table.rows.front(), (TableCells{"-12", "0.500000", "-50.00%", "64"}));
    EXPECT_EQ(table.rows[12], (TableCells{"0", "1.000000", "0.00%", "128"}));
    EXPECT_EQ(table.rows.back(), (TableCells{"+12", "2.000000", "+100.00%", "256"}));
}

// What "Calculer Δ" and "Instruments…" decide alike from the comparison's
// fields: each compares, refuses or keeps what is shown.
struct ComparisonCase {
    const char* start;
    const char* target;
    const char* table_bpm;
    ComparisonOutcome outcome;
    const char* tempos;  // the tempos compared, as the reports write them
    Field at_fault;
};
const ComparisonCase comparison_cases[] = {
    {"128", "170", "", ComparisonOutcome::done, "128 170", Field::none},
    {" 12,5\t", "170,5", "", ComparisonOutcome::done, "12.50 170.50", Field::none},
    // An empty start field compares from the table's tempo, as typed.
    {"", "170", " 140 ", ComparisonOutcome::done, "140 170", Field::none},
    {"\u3000 ", "170", "140", ComparisonOutcome::done, "140 170", Field::none},
    {"", "170", "abc", ComparisonOutcome::invalid, nullptr, Field::start},
    // The first field at fault.
    {"x", "170", "128", ComparisonOutcome::invalid, nullptr, Field::start},
    {"x", "0", "128", ComparisonOutcome::invalid, nullptr, Field::start},
    {"128", "", "128", ComparisonOutcome::invalid, nullptr, Field::target},
    {"128", "-5", "128", ComparisonOutcome::invalid, nullptr, Field::target},
    {"1e-300", "1e300", "", ComparisonOutcome::out_of_range, nullptr, Field::none},
};

// "%1 %2" of a case's tempos in place of the text's %1 and %2.
std::string with_tempos(std::string text, const char* tempos)
{
    const std::string both(tempos);
    text.replace(text.find("%1"), 2, both.substr(0, both.find(' ')));
    text.replace(text.find("%2"), 2, both.substr(both.find(' ') + 1));
    return text;
}

TEST(CompareTempos, ComparesRefusesOrKeepsTheReport)
{
    for (const ComparisonCase& c : comparison_cases) {
        const TempoComparison comparison = compare_tempos(c.start, c.target, c.table_bpm);
        SCOPED_TRACE(::testing::Message() << '"' << c.start << "\" to \"" << c.target << '"');
        EXPECT_EQ(comparison.outcome, c.outcome);
        EXPECT_EQ(comparison.report.substr(0, comparison.report.find('\n')),
                  c.tempos != nullptr ? with_tempos("BPM départ : %1   →   BPM cible : %2", c.tempos) : "");
        EXPECT_EQ(comparison.message, c.outcome == ComparisonOutcome::invalid ? "invalid_pair" : "");
        EXPECT_EQ(comparison.at_fault, c.at_fault);
    }
}

TEST(CompareOnInstruments, DecidesAsTheComparisonAndGivesEveryInstrumentsRow)
{
    for (const ComparisonCase& c : comparison_cases) {
        const InstrumentComparison answer = compare_on_instruments(c.start, c.target, c.table_bpm);
        SCOPED_TRACE(::testing::Message() << '"' << c.start << "\" to \"" << c.target << '"');
        EXPECT_EQ(answer.outcome, c.outcome);
        EXPECT_EQ(answer.shows_instruments(), c.outcome == ComparisonOutcome::done);
        EXPECT_EQ(answer.message, c.outcome == ComparisonOutcome::invalid ? "invalid_pair" : "");
        EXPECT_EQ(answer.at_fault, c.at_fault);
        EXPECT_EQ(answer.heading,
                  c.tempos != nullptr
                      ? with_tempos("De %1 à %2 BPM, le réglage le plus proche sur chaque instrument :", c.tempos)
                      : "");
        EXPECT_EQ(std::count(answer.table.begin(), answer.table.end(), '\n'),
                  c.outcome == ComparisonOutcome::done ? std::ssize(instruments) : 0);
    }
    const InstrumentComparison answer = compare_on_instruments("", "170", "128");
    EXPECT_TRUE(answer.table.starts_with(std::string(instrument_header_line) +
                                         "\nRenoise (Transpose, FineTune)\t-120..+120\t1/128\t-127..+127\t+5\t-11\t"
                                         "170.01\t+0.01\t+0.14\t\n"))
        << answer.table;
}

TEST(CompareTempos, StartsFromTheExactTempoTheStartFieldShowsRounded)
{
    // 16 beats in 7.3 s: 131.50684931506849..., shown as 131.51. The report
    // starts from the exact tempo, whatever the start field's text.
    const double loop = 131.5068493150685;
    const TempoComparison exact = compare_tempos("131.51", "170", "128", loop);
    ASSERT_EQ(exact.outcome, ComparisonOutcome::done);
    EXPECT_EQ(exact.report, compare_tempos(" 131.5068493150685 ", "170", "128").report);
    EXPECT_NE(exact.report, compare_tempos("131.51", "170", "128").report);
    EXPECT_EQ(exact.report.substr(0, exact.report.find('\n')), "BPM départ : 131.51   →   BPM cible : 170");
    // The target is still read, and an exact start too far from it changes nothing.
    EXPECT_EQ(compare_tempos("131.51", "x", "128", loop).at_fault, Field::target);
    EXPECT_EQ(compare_tempos("0", "1e300", "128", 1e-300).outcome, ComparisonOutcome::out_of_range);
}

TEST(CompareOnInstruments, StartsFromTheExactTempoAsTheComparisonDoes)
{
    // The loop's 131.50684931506849... shown as 131.51: every instrument's
    // setting is the one from the exact tempo, and the heading shows it rounded.
    const double loop = 131.5068493150685;
    const InstrumentComparison exact = compare_on_instruments("131.51", "170", "128", loop);
    ASSERT_TRUE(exact.shows_instruments());
    EXPECT_EQ(exact.table, instrument_table_text(loop, 170.0));
    EXPECT_NE(exact.table, instrument_table_text(131.51, 170.0));
    EXPECT_EQ(exact.heading, instruments_heading(loop, 170.0));
    EXPECT_EQ(exact.heading, "De 131.51 à 170 BPM, le réglage le plus proche sur chaque instrument :");
    EXPECT_EQ(compare_on_instruments("131.51", "x", "128", loop).at_fault, Field::target);
    EXPECT_EQ(compare_on_instruments("0", "1e300", "128", 1e-300).outcome, ComparisonOutcome::out_of_range);
}

TEST(LoopStart, TheLoopsTempoAsTheStartFieldShowsItOrTheFieldAtFault)
{
    const struct {
        LoopFields loop;
        std::optional<double> tempo;
        const char* shown;
        const char* message;
        Field at_fault;
    } cases[] = {
        {{"7,5", LengthUnit::seconds, "", "16", BeatsUnit::beats, ""}, 128.0, "128", nullptr, Field::none},
        {{"\u00a07.3\u3000", LengthUnit::seconds, "", "\t16 ", BeatsUnit::beats, ""}, 131.5068493150685, "131.51",
         nullptr, Field::none},
        {{"330750", LengthUnit::samples, " 44100\u2028", "4", BeatsUnit::bars, "\u202f3 "}, 96.0, "96", nullptr,
         Field::none},
        {{"", LengthUnit::seconds, "", "16", BeatsUnit::beats, ""}, std::nullopt, "", "invalid_loop_seconds",
         Field::loop_length},
        {{"0", LengthUnit::samples, "44100", "16", BeatsUnit::beats, ""}, std::nullopt, "", "invalid_loop_samples",
         Field::loop_length},
        {{"330750", LengthUnit::samples, "0", "16", BeatsUnit::beats, ""}, std::nullopt, "", "invalid_loop_rate",
         Field::loop_rate},
        {{"7.5", LengthUnit::seconds, "", "-16", BeatsUnit::beats, ""}, std::nullopt, "", "invalid_loop_beats",
         Field::loop_beats},
        {{"7.5", LengthUnit::seconds, "", "x", BeatsUnit::bars, "4"}, std::nullopt, "", "invalid_loop_bars",
         Field::loop_beats},
        {{"7.5", LengthUnit::seconds, "", "4", BeatsUnit::bars, "0"}, std::nullopt, "", "invalid_loop_beats_per_bar",
         Field::loop_beats_per_bar},
        {{"1e-400", LengthUnit::seconds, "", "16", BeatsUnit::beats, ""}, std::nullopt, "", "loop_out_of_range",
         Field::loop_length},
    };
    for (const auto& c : cases) {
        const LoopStart start = loop_start(c.loop);
        SCOPED_TRACE(::testing::Message() << '"' << c.loop.length << "\" \"" << c.loop.beats << '"');
        EXPECT_EQ(start.tempo, c.tempo);
        EXPECT_EQ(start.shown, c.shown);
        EXPECT_EQ(start.message, c.message != nullptr ? c.message : "");
        EXPECT_EQ(start.at_fault, c.at_fault);
    }
}

TEST(SteppedSpanText, StepsFromTheShownValueIntoTheArrowsRange)
{
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    struct Case {
        const char* text;
        int steps;
        const char* stepped;
    };
    const Case cases[] = {
        {"12", 1, "13"}, {"12", -1, "11"}, {"12", 10, "22"}, {"48", 1, "48"}, {"1", -1, "1"},
        {"0", 1, "1"}, {"-3", -1, "1"}, {"100", -1, "48"}, {"100", 1, "48"}, {"12.7", 1, "13"}, {"12,7", -1, "11"},
        {"abc", 1, "1"}, {"", -1, "1"}, {"12", most, "48"}, {"12", least, "1"},
        {"-99999999999999999999", most, "1"}, {"99999999999999999999", least, "48"}, {"1e300", -1, "48"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stepped_span_text(c.text, c.steps), c.stepped) << '"' << c.text << "\" by " << c.steps;
    }
}

TEST(SpanArrowLive, WhileAPressWouldChangeWhatTheFieldShows)
{
    const struct {
        const char* text;
        bool up;
        bool down;
    } cases[] = {
        {"12", true, true}, {"48", false, true}, {"1", true, false}, {"100", true, true}, {"0", true, true},
        {"abc", true, true}, {"12.7", true, true}, {" 48", true, true},  // shown otherwise than stepped to
    };
    for (const auto& c : cases) {
        EXPECT_EQ(span_arrow_live(c.text, 1), c.up) << '"' << c.text << '"';
        EXPECT_EQ(span_arrow_live(c.text, -1), c.down) << '"' << c.text << '"';
    }
}

TEST(TableCopyText, TheHeaderLineThenTheRowsInTheOrderGiven)
{
    const std::vector<TableCells> rows = {{"-1", "0.943874", "-5.61%", "120.82"}, {"0", "1.000000", "0.00%", "128"}};
    EXPECT_EQ(table_copy_text(rows), "semitones\tratio\tpitch%\tbpm\n-1\t0.943874\t-5.61%\t120.82\n0\t1.000000\t0.00%\t128");
    const std::vector<int> backwards = {1, 0};
    EXPECT_EQ(table_copy_text(rows, backwards),
              "semitones\tratio\tpitch%\tbpm\n0\t1.000000\t0.00%\t128\n-1\t0.943874\t-5.61%\t120.82");
    EXPECT_EQ(table_copy_text({}), "semitones\tratio\tpitch%\tbpm");
    EXPECT_EQ(table_copy_text(rows, std::vector<int>{}), "semitones\tratio\tpitch%\tbpm");
}

TEST(ChosenLines, TheHeaderLineThenTheChosenLinesOfATablesText)
{
    const std::string table = "a\tb\nfirst\t1\nsecond\t\nthird\t3";
    const struct {
        std::vector<int> chosen;
        const char* copy;
    } cases[] = {
        {{}, "a\tb"},
        {{0}, "a\tb\nfirst\t1"},
        {{1}, "a\tb\nsecond\t"},
        {{2, 0}, "a\tb\nthird\t3\nfirst\t1"},
        {{0, 1, 2}, "a\tb\nfirst\t1\nsecond\t\nthird\t3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chosen_lines(table, c.chosen), c.copy) << ::testing::PrintToString(c.chosen);
    }
    EXPECT_EQ(chosen_lines("a\tb", std::vector<int>{}), "a\tb");
}

}  // namespace
}  // namespace tempolift
