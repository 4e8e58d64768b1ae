#pragma once

#include <QString>
#include <optional>

namespace tempolift {

// A typed tempo the window can use: the text, trimmed, read by the tempo rule
// and accepted only when finite and above zero.
std::optional<double> positive_tempo(const QString& text);

}  // namespace tempolift
