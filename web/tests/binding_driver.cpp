// The web page's binding built natively, for the tests: it makes the calls
// that standard input names and writes what each answered, so that the
// WebAssembly build's answers can be held against the native build's.
//
// A call is NUL-terminated fields: the function ("table", "comparison",
// "instruments", "step", "html" or "loop") and its arguments, two for the
// first five, the second of "step" being the steps in decimal, those of
// "html" the first and the last row of the table last shown, in decimal (a
// comparison's start field is never empty here), and six for "loop": the
// length, "seconds" or "samples", the sample rate, the beats, "beats" or
// "bars", the beats per bar. An answer is six NUL-terminated fields: 1 when
// the text replaces what is shown, or when the loop has a tempo (0
// otherwise, and for a step or HTML), the name of the message box to show,
// the field at fault, the binding's text, and the base row (for a loop, its
// exact tempo written to be read back whole, empty when it has none), and
// the heading of the instruments' view.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <limits>
#include <string>

#include "web/binding.hpp"

namespace {

std::string field(std::istream& in)
{
    std::string text;
    std::getline(in, text, '\0');
    return text;
}

// The shortest text that reads back as the same double.
std::string round_trip(double value)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return {text, written.ptr};
}

}  // namespace

int main()
{
    std::string function;
    while (std::getline(std::cin, function, '\0')) {
        const std::string first = field(std::cin);
        const std::string second = field(std::cin);
        int replaces = 0;
        std::string last;
        if (function == "table") {
            replaces = tempolift_shift_table(first.c_str(), second.c_str());
        } else if (function == "comparison") {
            replaces = tempolift_comparison(first.c_str(), second.c_str(), "", std::numeric_limits<double>::quiet_NaN());
        } else if (function == "instruments") {
            replaces =
                tempolift_instruments(first.c_str(), second.c_str(), "", std::numeric_limits<double>::quiet_NaN());
        } else if (function == "step") {
            tempolift_stepped_span(first.c_str(), std::stoi(second));
        } else if (function == "html") {
            tempolift_chosen_rows_html(std::stoi(first), std::stoi(second));
        } else if (function == "loop") {
            const std::string rate = field(std::cin);
            const std::string beats = field(std::cin);
            const std::string beats_unit = field(std::cin);
            const std::string beats_per_bar = field(std::cin);
            replaces = tempolift_loop_tempo(first.c_str(), rate.c_str(), beats.c_str(), beats_per_bar.c_str(),
                                            second == "samples" ? 1 : 0, beats_unit == "bars" ? 1 : 0);
            if (replaces == 1) {
                last = round_trip(tempolift_loop_value());
            }
        } else {
            std::cerr << "binding_driver: no function " << function << '\n';
            return 2;
        }
        if (function != "loop") {
            last = std::to_string(tempolift_base_row());
        }
        std::cout << replaces << '\0' << tempolift_message() << '\0' << tempolift_field_at_fault() << '\0'
                  << tempolift_text() << '\0' << last << '\0' << tempolift_heading() << '\0';
    }
    return std::cout.flush() ? 0 : 1;
}
