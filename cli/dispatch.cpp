#include "dispatch.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "calc/calc_error.hpp"
#include "calc/loop_tempo.hpp"
#include "calc/number_reader.hpp"
#include "calc/texts.hpp"
#include "reports.hpp"

namespace tempolift {
namespace {

constexpr std::string_view kDelta = "--delta";
constexpr std::string_view kInstruments = "--instruments";
constexpr std::string_view kTable = "--table";
constexpr std::string_view kLoop = "--loop";

// The conventional options count only as the whole argument list; anywhere
// else "-h" or "--version" is an argument like any other and the rules decide.
std::optional<Report> option_text(std::span<const std::string_view> args)
{
    if (args.size() != 1) {
        return std::nullopt;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        return whole_text(help_text());
    }
    if (args[0] == "--version") {
        return whole_text(version_text());
    }
    return std::nullopt;
}

// What make_value makes, or nothing when a number cannot be read or a
// calculation fails.
template <typename MakeValue>
auto attempt(MakeValue make_value) -> std::optional<decltype(make_value())>
{
    try {
        return make_value();
    } catch (const CalcError&) {
        return std::nullopt;
    }
}

// The table of instruments, asked for by the first argument followed by the
// two tempos. No argument list that starts so is read by the rules as a
// report (its first argument is no number), so this adds an answer and
// changes none.
std::optional<Report> instruments_report(std::span<const std::string_view> args)
{
    if (args.size() != 3 || args[0] != kInstruments) {
        return std::nullopt;
    }
    return attempt([&] { return whole_text(run_cli_instruments(parse_decimal(args[1]), parse_decimal(args[2]))); });
}

// The table of the base tempo args[0], over the span args[1] when it is
// given and is not "--delta", else 12.
Report table_of(std::span<const std::string_view> args)
{
    const double base = parse_decimal(args[0]);
    const std::int64_t span = args.size() >= 2 && args[1] != kDelta ? parse_span(args[1]) : 12;
    return run_cli_table(base, span);
}

// "--table" first: the table as rule 1 reads it from the arguments after it,
// whatever the display.
std::optional<Report> table_option(std::span<const std::string_view> args)
{
    if (args.size() < 2 || args[0] != kTable) {
        return std::nullopt;
    }
    return attempt([&] { return table_of(args.subspan(1)); });
}

// "--loop" first: the loop's tempo alone, or with a target the comparison
// from it. Whatever the loop's fields or the target lack is said, in the
// words of the boxes the window shows for them.
std::optional<Outcome> loop_outcome(std::span<const std::string_view> args)
{
    if (args.empty() || args[0] != kLoop) {
        return std::nullopt;
    }
    if (args.size() != 3 && args.size() != 4) {
        return Outcome{false, {}, loop_arguments_failure()};
    }
    double tempo = 0.0;
    try {
        tempo = loop_tempo(loop_fields_from_words(args[1], args[2]));
    } catch (const LoopError& error) {
        return Outcome{false, {}, failure_line(find_message(loop_fault_message(error.fault()))->text)};
    }
    if (args.size() == 3) {
        return Outcome{false, whole_text(run_cli_loop(tempo)), {}};
    }
    const std::optional<double> target = attempt([&] { return parse_decimal(args[3]); });
    if (!target || !std::isfinite(*target) || *target <= 0.0) {
        return Outcome{false, {}, failure_line(message_named("invalid_bpm").text)};
    }
    if (auto report = attempt([&] { return whole_text(run_cli_delta(tempo, *target)); })) {
        return Outcome{false, std::move(*report), {}};
    }
    return Outcome{false, {}, failure_line(tempos_too_far_apart())};
}

// Rule 1: the reports of a machine that cannot show the window.
std::optional<Report> text_report(std::span<const std::string_view> args)
{
    return attempt([&] {
        if (args.size() >= 3 && args[2] == kDelta) {
            return whole_text(run_cli_delta(parse_decimal(args[0]), parse_decimal(args[1])));
        }
        return table_of(args);
    });
}

// Rule 2: the comparison, wherever "--delta" stands.
std::optional<Report> comparison_report(std::span<const std::string_view> args)
{
    if (std::find(args.begin(), args.end(), kDelta) == args.end()) {
        return std::nullopt;
    }
    return attempt([&] {
        if (args.size() < 2) {
            throw CalcError("no target tempo");
        }
        return whole_text(run_cli_delta(parse_decimal(args[0]), parse_decimal(args[1])));
    });
}

}  // namespace

Outcome dispatch(std::span<const std::string_view> args, const std::function<bool()>& toolkit_available)
{
    if (auto text = option_text(args)) {
        return {false, std::move(*text), {}};
    }
    if (auto loop = loop_outcome(args)) {
        return std::move(*loop);
    }
    if (auto report = instruments_report(args)) {
        return {false, std::move(*report), {}};
    }
    if (auto table = table_option(args)) {
        return {false, std::move(*table), {}};
    }

    std::optional<bool> toolkit;
    const auto have_toolkit = [&] {
        if (!toolkit) {
            toolkit = toolkit_available();
        }
        return *toolkit;
    };

    if (!args.empty()) {
        // With "--delta" third, rule 1 prints exactly what rule 2 would, so that
        // comparison never has to pay for finding out about the toolkit.
        const bool same_as_rule_2 = args.size() >= 3 && args[2] == kDelta;
        if (same_as_rule_2 || !have_toolkit()) {
            if (auto report = text_report(args)) {
                return {false, std::move(*report), {}};
            }
        }
        if (auto report = comparison_report(args)) {
            return {false, std::move(*report), {}};
        }
    }
    if (!have_toolkit()) {
        return {false, whole_text(usage_text()), {}};
    }
    return {true, {}, {}};
}

}  // namespace tempolift
