// The whole command-line dispatch, in process, on a machine without the window
// toolkit. The fuzz bytes are cut into arguments at NUL characters (no real
// argument holds one). The answer must be exactly what the rules ask for: the
// usage text (or the help or version text for those options alone), a
// complete report (the table, for "--table" first and a table it can read)
// whose every number is the calculation's value correctly rounded, never a
// partial or malformed one, or, for "--loop", the French line that names what
// its arguments lack, and no report.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/loop_tempo.hpp"
#include "calc/number_reader.hpp"
#include "calc/semitones.hpp"
#include "calc/texts.hpp"
#include "cli/dispatch.hpp"
#include "cli/reports.hpp"
#include "fuzz_support.hpp"
#include "tests/support/reference_conversions.hpp"

namespace {

using tempolift::fuzz::unless_refused;
using tempolift::testing::strtod_whole;
using tempolift::testing::strtoll_whole;

constexpr std::string_view kDelta = "--delta";
constexpr std::string_view kLoop = "--loop";

std::vector<std::string_view> split_at(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t end; (end = text.find(separator)) != std::string_view::npos; text.remove_prefix(end + 1)) {
        parts.push_back(text.substr(0, end));
    }
    parts.push_back(text);
    return parts;
}

// --- What the rules ask for, worked out from the arguments ---------------

struct Comparison {
    double base;
    double target;
    tempolift::DeltaDetails details;
};

struct Table {
    double base;
    std::int64_t span;
    std::vector<tempolift::ShiftRow> rows;
};

// The usage, help or version text.
struct FixedText {
    std::string text;
};

// A loop's tempo alone.
struct LoopTempo {
    double tempo;
};

// The lines for standard error, and no report.
struct Failure {
    std::string text;
};

using Answer = std::variant<Comparison, Table, FixedText, LoopTempo, Failure>;

std::optional<Answer> comparison_between(double base, double target)
{
    const auto details = unless_refused([&] { return tempolift::delta_details(base, target); });
    if (!details) {
        return std::nullopt;
    }
    return Comparison{base, target, *details};
}

std::optional<Answer> comparison_of(std::string_view base_text, std::string_view target_text)
{
    const auto base = unless_refused([&] { return tempolift::parse_decimal(base_text); });
    const auto target = unless_refused([&] { return tempolift::parse_decimal(target_text); });
    if (!base || !target) {
        return std::nullopt;
    }
    return comparison_between(*base, *target);
}

// "--loop" first: its tempo, the comparison from it, or the failure that
// names the first field at fault.
Answer loop_answer(std::span<const std::string_view> args)
{
    if (args.size() != 3 && args.size() != 4) {
        return Failure{tempolift::loop_arguments_failure()};
    }
    double tempo = 0.0;
    try {
        tempo = tempolift::loop_tempo(tempolift::loop_fields_from_words(args[1], args[2]));
    } catch (const tempolift::LoopError& error) {
        return Failure{tempolift::failure_line(tempolift::find_message(error.what())->text)};
    }
    FUZZ_CHECK(std::isfinite(tempo) && tempo > 0.0);
    if (args.size() == 3) {
        return LoopTempo{tempo};
    }
    const auto target = unless_refused([&] { return tempolift::parse_decimal(args[3]); });
    if (!target || !std::isfinite(*target) || *target <= 0.0) {
        return Failure{tempolift::failure_line(tempolift::message_named("invalid_bpm").text)};
    }
    if (auto comparison = comparison_between(tempo, *target)) {
        return *comparison;
    }
    return Failure{tempolift::failure_line(tempolift::tempos_too_far_apart())};
}

// The table of the base args[0] over the span args[1], or 12 when there is
// none or it is "--delta".
std::optional<Answer> table_for(std::span<const std::string_view> args)
{
    const auto base = unless_refused([&] { return tempolift::parse_decimal(args[0]); });
    const bool span_given = args.size() >= 2 && args[1] != kDelta;
    const auto span = span_given ? unless_refused([&] { return tempolift::parse_span(args[1]); }) : 12;
    if (!base || !span) {
        return std::nullopt;
    }
    auto rows = unless_refused([&] { return tempolift::compute_rows_in_order(*base, *span); });
    if (!rows) {
        return std::nullopt;
    }
    return Table{*base, *span, std::move(*rows)};
}

// Without the toolkit: the comparison when "--delta" is third, else the table.
std::optional<Answer> text_report_for(std::span<const std::string_view> args)
{
    if (args.size() >= 3 && args[2] == kDelta) {
        return comparison_of(args[0], args[1]);
    }
    return table_for(args);
}

Answer expected_answer(std::span<const std::string_view> args)
{
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        return FixedText{tempolift::help_text()};
    }
    if (args.size() == 1 && args[0] == "--version") {
        return FixedText{tempolift::version_text()};
    }
    if (args.size() >= 2 && args[0] == "--table") {
        if (auto table = table_for(args.subspan(1))) {
            return *table;
        }
    }
    if (args.empty()) {
        return FixedText{tempolift::usage_text()};
    }
    if (args[0] == kLoop) {
        return loop_answer(args);
    }
    if (auto report = text_report_for(args)) {
        return *report;
    }
    const bool asks_comparison = std::find(args.begin(), args.end(), kDelta) != args.end();
    if (asks_comparison && args.size() >= 2) {
        if (auto report = comparison_of(args[0], args[1])) {
            return *report;
        }
    }
    return FixedText{tempolift::usage_text()};
}

// --- How each number must read --------------------------------------------

// The text is an optional '-' and digits with exactly `decimals` of them
// after a point (none and no point for 0), and reads back within half a unit
// of its last digit of `value`, give or take the one rounding of reading it.
bool shows(std::string_view text, double value, int decimals)
{
    if (!std::isfinite(value)) {
        return text == std::string(std::signbit(value) ? "-" : "") + (std::isnan(value) ? "nan" : "inf");
    }
    const std::string_view magnitude = text.starts_with('-') ? text.substr(1) : text;
    if (magnitude.empty() || magnitude.front() == '.' || magnitude.find_first_not_of("0123456789.") != std::string_view::npos) {
        return false;
    }
    const auto point = text.find('.');
    const std::size_t written_decimals = point == std::string_view::npos ? 0 : text.size() - point - 1;
    if (written_decimals != static_cast<std::size_t>(decimals) || (decimals == 0 && point != std::string_view::npos)) {
        return false;
    }
    const auto read = strtod_whole(text);
    const double half_unit = 0.5 * std::pow(10.0, -decimals);
    return read && std::fabs(*read - value) <= half_unit * (1 + 1e-9) + std::fabs(value) * 0x1p-52;
}

// Signed formats: '-' exactly for values with the sign bit, '+' for all others.
bool shows_signed(std::string_view text, double value, int decimals)
{
    return text.size() >= 2 && text.front() == (std::signbit(value) ? '-' : '+') && text[1] != '-' &&
           shows(text.substr(1), std::fabs(value), decimals);
}

bool shows_signed_integer(std::string_view text, std::int64_t value)
{
    return !text.empty() && text.front() == (value < 0 ? '-' : '+') && strtoll_whole(text) == value;
}

bool shows_count(std::string_view text, std::int64_t n)
{
    return n == 0 ? text == "0" : shows_signed_integer(text, n);
}

bool shows_percent(std::string_view text, double pct)
{
    if (std::fabs(pct) < 0.005) {
        return text == "0.00%";
    }
    return text.ends_with('%') && shows_signed(text.substr(0, text.size() - 1), pct, 2);
}

// Two decimals, or a whole number where those two decimals would be zeros.
bool shows_tempo(std::string_view text, double bpm)
{
    if (text.find('.') != std::string_view::npos) {
        return !text.ends_with("00") && shows(text, bpm, 2);
    }
    return shows(text, bpm, 0) &&
           (!std::isfinite(bpm) || std::fabs(*strtod_whole(text) - bpm) <= 0.005 + std::fabs(bpm) * 0x1p-52);
}

// --- The texts --------------------------------------------------------------

// The line must begin with the first piece, end with the last, and hold the
// others in order; gives the non-empty texts between the pieces.
std::optional<std::vector<std::string_view>> between(std::string_view line,
                                                     std::initializer_list<std::string_view> pieces)
{
    const std::string_view first = *pieces.begin();
    const std::string_view last = *(pieces.end() - 1);
    if (pieces.size() == 1) {
        return line == first ? std::optional<std::vector<std::string_view>>{std::in_place} : std::nullopt;
    }
    if (!line.starts_with(first) || line.size() < first.size() + last.size() || !line.ends_with(last)) {
        return std::nullopt;
    }
    std::string_view rest = line.substr(first.size(), line.size() - first.size() - last.size());
    std::vector<std::string_view> fields;
    for (auto piece = pieces.begin() + 1; piece != pieces.end() - 1; ++piece) {
        const auto at = rest.find(*piece);
        if (at == std::string_view::npos) {
            return std::nullopt;
        }
        fields.push_back(rest.substr(0, at));
        rest.remove_prefix(at + piece->size());
    }
    fields.push_back(rest);
    for (const std::string_view field : fields) {
        if (field.empty()) {
            return std::nullopt;
        }
    }
    return fields;
}

// Every line of a text, each of which must end with a line feed.
std::vector<std::string_view> lines_of(std::string_view text)
{
    FUZZ_CHECK(text.ends_with('\n'));
    std::vector<std::string_view> lines = split_at(text, '\n');
    lines.pop_back();
    return lines;
}

// The four lines of one program's settings: a blank line, its name, the
// transpose with the fine value between the given pieces, the tempo they give.
void check_program(std::span<const std::string_view> lines, std::string_view name,
                   std::initializer_list<std::string_view> setting_pieces, const tempolift::DeltaDetails& d,
                   std::int64_t fine, double bpm)
{
    FUZZ_CHECK(lines[0].empty() && lines[1] == name);
    const auto setting = between(lines[2], setting_pieces);
    FUZZ_CHECK(setting && shows_signed_integer((*setting)[0], d.st_round) && shows_signed_integer((*setting)[1], fine));
    const auto reached = between(lines[3], {"  BPM obtenu ≈ ", ""});
    FUZZ_CHECK(reached && shows_tempo((*reached)[0], bpm));
}

void check_comparison(std::string_view text, const Comparison& c)
{
    const tempolift::DeltaDetails& d = c.details;
    FUZZ_CHECK(std::fabs(d.rem_st) <= 0.5);
    FUZZ_CHECK(std::llabs(d.renoise_fine) <= 64 && std::llabs(d.ableton_fine) <= 50);

    const auto lines = lines_of(text);
    FUZZ_CHECK(lines.size() == 11);
    const auto tempos = between(lines[0], {"BPM départ: ", "  →  BPM cible: ", ""});
    FUZZ_CHECK(tempos && shows_tempo((*tempos)[0], c.base) && shows_tempo((*tempos)[1], c.target));
    const auto distance = between(lines[1], {"Δ exact: ", " st   |   Transpose arrondi: ", " st"});
    FUZZ_CHECK(distance && shows_signed((*distance)[0], d.st_exact, 4) &&
               shows_signed_integer((*distance)[1], d.st_round));
    const auto rest = between(lines[2], {"Reste: ", " st   (~ ", " base100)"});
    FUZZ_CHECK(rest && shows_signed((*rest)[0], d.rem_st, 4) && shows_signed((*rest)[1], d.rem_st * 100.0, 2));
    const std::span<const std::string_view> settings(lines.begin() + 3, lines.end());
    check_program(settings.first(4), "Renoise (base 128, −127..+127):",
                  {"  Transpose = ", " st   |   FineTune = ", " / 128"}, d, d.renoise_fine, d.bpm_near_renoise);
    check_program(settings.last(4), "Ableton (base 100):", {"  Transpose = ", " st   |   Detune = ", ""}, d,
                  d.ableton_fine, d.bpm_near_ableton);
}

void check_table(std::string_view text, const Table& table)
{
    const std::size_t row_count = table.span < 0 ? 0 : static_cast<std::size_t>(table.span) * 2 + 1;
    FUZZ_CHECK(table.rows.size() == row_count);
    const auto lines = lines_of(text);
    FUZZ_CHECK(lines.size() == row_count + 1);
    FUZZ_CHECK(lines[0] == "semitones\tratio\tpitch%\tbpm");
    for (std::size_t i = 0; i < row_count; ++i) {
        const tempolift::ShiftRow& row = table.rows[i];
        FUZZ_CHECK(row.n == -table.span + static_cast<std::int64_t>(i));
        FUZZ_CHECK(row.bpm == table.base * row.ratio || std::isnan(row.bpm));
        const auto fields = split_at(lines[i + 1], '\t');
        FUZZ_CHECK(fields.size() == 4);
        FUZZ_CHECK(shows_count(fields[0], row.n));
        FUZZ_CHECK(shows(fields[1], row.ratio, 6));
        FUZZ_CHECK(shows_percent(fields[2], row.pct));
        FUZZ_CHECK(shows_tempo(fields[3], row.bpm));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    if (!bytes.empty()) {
        args = split_at(bytes, '\0');
    }

    int toolkit_questions = 0;
    const tempolift::Outcome outcome = tempolift::dispatch(args, [&] {
        ++toolkit_questions;
        return false;
    });
    FUZZ_CHECK(toolkit_questions <= 1);
    FUZZ_CHECK(!outcome.opens_window);
    // A loop's answers never depend on whether a window could open.
    FUZZ_CHECK(toolkit_questions == 0 || args.empty() || args[0] != kLoop);

    const Answer expected = expected_answer(args);
    if (const auto* failure = std::get_if<Failure>(&expected)) {
        FUZZ_CHECK(outcome.failure == failure->text && !outcome.report);
        return 0;
    }
    FUZZ_CHECK(outcome.failure.empty());

    // An output that refuses the first piece gets no other.
    int offered_pieces = 0;
    outcome.report([&](std::string_view) {
        ++offered_pieces;
        return false;
    });
    FUZZ_CHECK(offered_pieces == 1);

    const std::string text = tempolift::report_text(outcome.report);
    if (const auto* loop = std::get_if<LoopTempo>(&expected)) {
        const auto lines = lines_of(text);
        FUZZ_CHECK(lines.size() == 1 && shows_tempo(lines[0], loop->tempo));
    } else if (const auto* comparison = std::get_if<Comparison>(&expected)) {
        check_comparison(text, *comparison);
    } else if (const auto* table = std::get_if<Table>(&expected)) {
        check_table(text, *table);
    } else {
        FUZZ_CHECK(text == std::get<FixedText>(expected).text);
    }
    return 0;
}
