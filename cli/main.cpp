#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "dispatch.hpp"
#include "error_text.hpp"
#include "standard_streams.hpp"
#include "stdout_writer.hpp"
#include "window.hpp"

#ifdef _WIN32
#include "running_mutex.hpp"
#include "windows_text.hpp"
#endif

namespace {

constexpr std::string_view out_of_memory_text = "mémoire insuffisante\n";

// One French line on standard error, written in pieces: nothing to allocate.
void write_error_line(std::string_view text)
{
    tempolift::write_standard_error(tempolift::message_prefix);
    tempolift::write_standard_error(text);
}

// Called by operator new when memory has run out: so little may be left that
// not even the exception could be made (the runtime's emergency reserve is
// itself allocated at start-up), so the program ends here, with its line.
[[noreturn]] void end_out_of_memory()
{
    // Should writing the line need memory too, it fails instead of coming back here.
    std::set_new_handler(nullptr);
    try {
        write_error_line(out_of_memory_text);
    } catch (...) {
    }
    std::_Exit(1);
}

// Runs the program on the words that read_words gives, which may allocate
// too: whatever is thrown and not handled on the way ends the program with one
// French line and status 1.
template <typename ReadWords>
int run(ReadWords read_words)
{
    tempolift::prepare_standard_streams();
    std::set_new_handler(end_out_of_memory);
    try {
        const auto words = read_words();
        const std::vector<std::string_view> args(words.begin(), words.end());
        const tempolift::Outcome outcome = tempolift::dispatch(args, tempolift::toolkit_available);
        if (!outcome.failure.empty()) {
            tempolift::write_standard_error(outcome.failure);
            return 1;
        }
        if (!outcome.opens_window) {
            return tempolift::print_report(outcome.report);
        }
        tempolift::release_own_console();
        return tempolift::run_window();
    } catch (const std::bad_alloc&) {
        // An array too large to ask for at all.
        write_error_line(out_of_memory_text);
    } catch (const std::exception& error) {
        // Into a buffer of its own, the reason cut short to fit: nothing to
        // allocate while failing.
        char line[512];
        const int length = std::snprintf(line, sizeof line, "erreur inattendue : %.400s\n", error.what());
        write_error_line({line, static_cast<std::size_t>(std::max(length, 0))});
    } catch (...) {
        write_error_line("erreur inattendue\n");
    }
    return 1;
}

}  // namespace

#ifdef _WIN32
// The arguments as Windows passes them, in UTF-16 (linked with -municode).
int wmain(int argc, wchar_t** argv)
{
    tempolift::hold_running_mutex();
    return run([&] {
        std::vector<std::string> words;
        for (int i = 1; i < argc; ++i) {
            words.push_back(tempolift::utf8_from_utf16(argv[i]));
        }
        return words;
    });
}
#else
int main(int argc, char** argv)
{
    return run([&] { return std::vector<std::string_view>(argv + 1, argv + argc); });
}
#endif
