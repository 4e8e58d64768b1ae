// In-process costs of the calculations and the formats, with Google Benchmark.
// The repetitions of all benchmarks run in random interleaved order; their
// details go to standard error, and the figures that close the run compare
// medians: the formatters of a row against plain std::to_chars of the same
// four values.
//
//   calc_bench [--benchmark_... flags]
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calc/number_reader.hpp"
#include "calc/semitones.hpp"
#include "calc/table_text.hpp"
#include "largest_table.hpp"
#include "ratio_table.hpp"

namespace tempolift::bench {
namespace {

constexpr std::array<std::int64_t, 3> spans = {12, 48, largest_span};

// Time per row, shown beside the time per iteration.
void count_rows(benchmark::State& state, std::size_t rows)
{
    state.counters["per_row"] = benchmark::Counter(
        static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void delta_details_128_170(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(delta_details(128.0, 170.0));
    }
}

void compute_rows(benchmark::State& state)
{
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto computed = compute_rows_in_order(128.0, state.range(0));
        rows = computed.size();
        benchmark::DoNotOptimize(computed.data());
    }
    count_rows(state, rows);
}

void format_rows(benchmark::State& state)
{
    const auto rows = compute_rows_in_order(128.0, state.range(0));
    for (auto _ : state) {
        for (const ShiftRow& row : rows) {
            auto cells = fmt_shift_row(row);
            benchmark::DoNotOptimize(cells);
        }
    }
    count_rows(state, rows.size());
}

// The least any formatting of a row can cost: the same four numbers with the
// same precisions, into one buffer, no strings.
void to_chars_rows(benchmark::State& state)
{
    const auto rows = compute_rows_in_order(128.0, state.range(0));
    std::array<char, 1400> buffer;
    char* const end = buffer.data() + buffer.size();
    for (auto _ : state) {
        for (const ShiftRow& row : rows) {
            char* next = std::to_chars(buffer.data(), end, row.n).ptr;
            next = std::to_chars(next, end, row.ratio, std::chars_format::fixed, 6).ptr;
            next = std::to_chars(next, end, row.pct, std::chars_format::fixed, 2).ptr;
            next = std::to_chars(next, end, row.bpm, std::chars_format::fixed, 2).ptr;
            benchmark::DoNotOptimize(next);
        }
    }
    count_rows(state, rows.size());
}

void parse(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(parse_decimal(text));
    }
}

void register_benchmarks()
{
    benchmark::RegisterBenchmark("delta_details/128/170", delta_details_128_170)->UseRealTime();
    for (const std::int64_t span : spans) {
        benchmark::RegisterBenchmark("compute_rows_in_order", compute_rows)->Arg(span)->UseRealTime();
        benchmark::RegisterBenchmark("fmt_shift_row", format_rows)->Arg(span)->UseRealTime();
        benchmark::RegisterBenchmark("to_chars", to_chars_rows)->Arg(span)->UseRealTime();
    }
    benchmark::RegisterBenchmark("parse_decimal/typical", parse, std::string("172,5"))->UseRealTime();
    benchmark::RegisterBenchmark("parse_decimal/long", parse,
                                 std::string("  +1234567890123456789012345678901234567890.0987654321098765432109876"
                                             "54321e-25  "))
        ->UseRealTime();
}

// Keeps every repetition's real time per iteration, by benchmark name and
// arguments ("to_chars/48"), while the console reporter shows them all.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                times_[run.run_name.function_name + "/" + run.run_name.args].push_back(run.GetAdjustedRealTime());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Empty for a benchmark that did not run (left out by --benchmark_filter).
    std::vector<double> times(const std::string& name) const
    {
        const auto found = times_.find(name);
        return found == times_.end() ? std::vector<double>{} : found->second;
    }

private:
    std::map<std::string, std::vector<double>> times_;
};

}  // namespace

int run(int argc, char** argv)
{
    // Defaults that the command line can still override.
    std::vector<char*> args = {argv[0]};
    std::string defaults[] = {"--benchmark_repetitions=10", "--benchmark_enable_random_interleaving=true",
                              "--benchmark_min_time=0.05", "--benchmark_color=false"};
    for (std::string& flag : defaults) {
        args.push_back(flag.data());
    }
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 2;
    }
    register_benchmarks();
    MedianCollector collector;
    collector.SetOutputStream(&std::cerr);
    collector.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    for (const std::int64_t span : spans) {
        const std::string arg = std::to_string(span);
        const std::size_t rows = static_cast<std::size_t>(2 * span + 1);
        auto per_row = [&](const std::string& name) {
            std::vector<double> times = collector.times(name + "/" + arg);
            for (double& time : times) {
                time /= static_cast<double>(rows);
            }
            return times;
        };
        auto formatters = per_row("fmt_shift_row");
        auto plain = per_row("to_chars");
        if (!formatters.empty() && !plain.empty()) {
            print_comparison({"fmt_shift_row, span " + arg, "std::to_chars of the same 4 values",
                              "in process", std::move(formatters), std::move(plain), "ns/row", 1.5});
        }
    }
    return 0;
}

}  // namespace tempolift::bench

int main(int argc, char** argv)
{
    return tempolift::bench::run(argc, argv);
}
