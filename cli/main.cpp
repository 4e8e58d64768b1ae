#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "dispatch.hpp"
#include "gui_module_loader.hpp"
#include "standard_streams.hpp"
#include "stdout_writer.hpp"

#ifdef _WIN32
#include "running_mutex.hpp"
#include "windows_text.hpp"
#endif

namespace {

int run(const std::vector<std::string_view>& args)
{
    tempolift::prepare_standard_streams();
    try {
        const tempolift::Outcome outcome = tempolift::dispatch(args, tempolift::toolkit_available);
        if (!outcome.opens_window) {
            return tempolift::print_report(outcome.report);
        }
        tempolift::release_own_console();
        return tempolift::run_gui();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tempolift: %s\n", error.what());
        return 1;
    }
}

}  // namespace

#ifdef _WIN32
// The arguments as Windows passes them, in UTF-16 (linked with -municode).
int wmain(int argc, wchar_t** argv)
{
    tempolift::hold_running_mutex();
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        words.push_back(tempolift::utf8_from_utf16(argv[i]));
    }
    return run({words.begin(), words.end()});
}
#else
int main(int argc, char** argv)
{
    return run({argv + 1, argv + argc});
}
#endif
