#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

#include "dispatch.hpp"
#include "gui_module.hpp"
#include "stdout_writer.hpp"

int main(int argc, char** argv)
{
    try {
        const std::vector<std::string_view> args(argv + 1, argv + argc);
        const tempolift::Outcome outcome = tempolift::dispatch(args, tempolift::toolkit_available);
        return outcome.opens_window ? tempolift::run_gui() : tempolift::print_report(outcome.report);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tempolift: %s\n", error.what());
        return 1;
    }
}
