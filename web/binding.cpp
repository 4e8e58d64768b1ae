#include "binding.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/decisions.hpp"
#include "calc/table_text.hpp"

namespace {

// Names from the core's lists of literals, NUL-terminated.
std::string_view outcome;
std::string_view message;
bool replaces = false;
std::string answer;
// The table the page shows, for the copies of its chosen rows.
std::vector<tempolift::TableCells> shown_rows;
int base_row = -1;

void answer_with(std::string_view outcome_name, std::string_view message_name, bool replacing, std::string text)
{
    outcome = outcome_name;
    message = message_name.empty() ? "" : message_name;  // an empty view may point nowhere
    replaces = replacing;
    answer = std::move(text);
}

}  // namespace

using namespace tempolift;

void tempolift_shift_table(const char* bpm_text, const char* span_text)
{
    TableRefill refill = refill_table(bpm_text, span_text);
    std::string text;
    if (refill.replaces_table()) {
        shown_rows = std::move(refill.rows);
        base_row = refill.base_row;
        text = table_copy_text(shown_rows);
    }
    answer_with(outcome_name(refill.outcome), refill.message, refill.replaces_table(), std::move(text));
}

void tempolift_comparison(const char* start_text, const char* target_text, const char* table_bpm_text)
{
    TempoComparison comparison = compare_tempos(start_text, target_text, table_bpm_text);
    answer_with(outcome_name(comparison.outcome), comparison.message, comparison.replaces_report(),
                std::move(comparison.report));
}

void tempolift_chosen_rows(int first, int last)
{
    const int rows = static_cast<int>(shown_rows.size());
    first = std::clamp(first, 0, rows);
    last = std::clamp(last, first - 1, rows - 1);
    const auto chosen = std::span<const TableCells>(shown_rows).subspan(static_cast<std::size_t>(first),
                                                                         static_cast<std::size_t>(last - first + 1));
    answer_with("", "", false, table_copy_text(chosen));
}

void tempolift_stepped_span(const char* span_text, int steps)
{
    answer_with("", "", false, stepped_span_text(span_text, steps));
}

int tempolift_span_arrow_live(const char* span_text, int direction)
{
    return span_arrow_live(span_text, direction) ? 1 : 0;
}

const char* tempolift_outcome()
{
    return outcome.data();
}

const char* tempolift_message()
{
    return message.data();
}

int tempolift_replaces()
{
    return replaces ? 1 : 0;
}

const char* tempolift_text()
{
    return answer.c_str();
}

int tempolift_base_row()
{
    return base_row;
}
