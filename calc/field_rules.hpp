#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tempolift {

// The rules of the window's fields, shared with the web page so that both
// accept and step exactly alike.

// A typed tempo the window can use: the text read by the tempo input rule
// and accepted only when finite and above zero. The window trims the text of
// every kind of white space first; the rule itself ignores ASCII white space.
std::optional<double> positive_tempo(std::string_view text);

// The span field's arrows step by 1 between these; typed values are not held
// to them (0, -3, 100 and 12.7 all mean something to the table).
inline constexpr std::int64_t span_arrow_minimum = 1;
inline constexpr std::int64_t span_arrow_maximum = 48;

// What the span field shows after `steps` presses of its up arrow (down for
// negative steps), from the text it shows now.
std::string stepped_span_text(std::string_view text, int steps);

}  // namespace tempolift
