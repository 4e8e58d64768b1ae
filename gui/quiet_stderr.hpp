#pragma once

namespace tempolift {

// While it lives, what the process writes to standard error goes nowhere:
// for libraries that print their complaints themselves, when the window
// shows them already.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;  // the real standard error; -1 when nothing was hidden
};

}  // namespace tempolift
