// The web page's binding built natively, for the tests: it makes the calls
// that standard input names and writes what each answered, so that the
// WebAssembly build's answers can be held against the native build's.
//
// A call is three NUL-terminated fields: the function ("table",
// "comparison", "instruments" or "step") and its two arguments, the second
// of "step" being the steps in decimal; a comparison's start field is never
// empty here. An answer is five NUL-terminated fields: 1 when the text
// replaces what is shown (0 otherwise, and for a step), the name of the
// message box to show, the binding's text, the base row, the heading of the
// instruments' view.
#include <cstdio>
#include <iostream>
#include <string>

#include "web/binding.hpp"

int main()
{
    std::string function;
    std::string first;
    std::string second;
    while (std::getline(std::cin, function, '\0') && std::getline(std::cin, first, '\0') &&
           std::getline(std::cin, second, '\0')) {
        int replaces = 0;
        if (function == "table") {
            replaces = tempolift_shift_table(first.c_str(), second.c_str());
        } else if (function == "comparison") {
            replaces = tempolift_comparison(first.c_str(), second.c_str(), "");
        } else if (function == "instruments") {
            replaces = tempolift_instruments(first.c_str(), second.c_str(), "");
        } else if (function == "step") {
            tempolift_stepped_span(first.c_str(), std::stoi(second));
        } else {
            std::cerr << "binding_driver: no function " << function << '\n';
            return 2;
        }
        std::cout << replaces << '\0' << tempolift_message() << '\0' << tempolift_text() << '\0' << tempolift_base_row()
                  << '\0' << tempolift_heading() << '\0';
    }
    return std::cout.flush() ? 0 : 1;
}
