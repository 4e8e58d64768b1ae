#pragma once

#include <QString>
#include <exception>

namespace tempolift {

// What a message box says of a failure: the failure's own description, but
// in French where the runtime's would be English ("std::bad_alloc").
QString failure_text(const std::exception& failure);

}  // namespace tempolift
