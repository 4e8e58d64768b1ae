#include "tempo_input.hpp"

#include <cmath>

#include "calc/calc_error.hpp"
#include "calc/number_reader.hpp"

namespace tempolift {

std::optional<double> positive_tempo(const QString& text)
{
    try {
        const double value = parse_decimal(text.trimmed().toStdString());
        if (std::isfinite(value) && value > 0.0) {
            return value;
        }
    } catch (const CalcError&) {
    }
    return std::nullopt;
}

}  // namespace tempolift
