/*
 * Picks the message by the exception's dynamic type, falling back on its what() text read as
 * UTF-8.
 */
#include "failure_text.hpp"

#include <new>

namespace tempolift {

QString failure_text(const std::exception& failure)
{
    // Matches derived types too, such as std::bad_array_new_length.
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) {
        return QStringLiteral("mémoire insuffisante");
    }
    return QString::fromUtf8(failure.what());
}

}  // namespace tempolift
