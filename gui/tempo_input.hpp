#pragma once

#include <QString>
#include <optional>

namespace tempolift {

// A typed tempo the window can use: the text trimmed of every kind of white
// space Qt knows, then the core's rule (calc/field_rules.hpp).
std::optional<double> positive_tempo(const QString& text);

}  // namespace tempolift
