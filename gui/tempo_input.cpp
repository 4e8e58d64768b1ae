/*
 * Trims with Qt, then passes the UTF-8 bytes to the string_view overload, which decides.
 */
#include "tempo_input.hpp"

#include "calc/field_rules.hpp"

namespace tempolift {

std::optional<double> positive_tempo(const QString& text)
{
    const std::string trimmed = text.trimmed().toStdString();
    return positive_tempo(std::string_view(trimmed));
}

}  // namespace tempolift
