#include "dispatch.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "calc/calc_error.hpp"
#include "calc/number_reader.hpp"
#include "reports.hpp"

namespace tempolift {
namespace {

constexpr std::string_view kDelta = "--delta";
constexpr std::string_view kInstruments = "--instruments";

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

template <typename MakeReport>
std::optional<Report> attempt(MakeReport make_report)
{
    try {
        return make_report();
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

// Rule 1: the reports of a machine that cannot show the window.
std::optional<Report> text_report(std::span<const std::string_view> args)
{
    return attempt([&] {
        const double base = parse_decimal(args[0]);
        if (args.size() >= 3 && args[2] == kDelta) {
            return whole_text(run_cli_delta(base, parse_decimal(args[1])));
        }
        const std::int64_t span = args.size() >= 2 && args[1] != kDelta ? parse_span(args[1]) : 12;
        return run_cli_table(base, span);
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
        return {false, std::move(*text)};
    }
    if (auto report = instruments_report(args)) {
        return {false, std::move(*report)};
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
                return {false, std::move(*report)};
            }
        }
        if (auto report = comparison_report(args)) {
            return {false, std::move(*report)};
        }
    }
    if (!have_toolkit()) {
        return {false, whole_text(usage_text())};
    }
    return {true, {}};
}

}  // namespace tempolift
