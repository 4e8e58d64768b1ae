#include "stdout_writer.hpp"

#include "error_text.hpp"
#include "standard_streams.hpp"

namespace tempolift {

int print_report(const Report& report)
{
    std::optional<WriteFailure> failure;
    report([&failure](std::string_view piece) {
        failure = write_standard_output(piece);
        return !failure;
    });
    if (!failure) {
        return 0;
    }
    if (failure->reader_left) {
        return 141;
    }
    write_standard_error(std::string(message_prefix) + "impossible d’écrire sur la sortie standard : " + failure->reason + "\n");
    return 1;
}

}  // namespace tempolift
