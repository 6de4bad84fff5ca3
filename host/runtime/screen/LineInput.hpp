// Lines typed by a person, read from a file descriptor through the main run
// loop: while the host waits for the next line, timers and downloads go on.
#pragma once

#include "platform/RunLoop.hpp"

#include <string>

namespace orva::screen {

class LineInput {
public:
    // fd is not owned; it is watched in the run loop's common modes.
    explicit LineInput(int fd);
    ~LineInput();
    LineInput(const LineInput&) = delete;
    LineInput& operator=(const LineInput&) = delete;

    // The next line without its end ("\r\n" or "\n"), waiting for it through
    // Screen::Wait; false once the input has ended and no line is left (a
    // last line without an end still counts).
    bool ReadLine(std::string& line);
    bool Ended() const { return ended_ && buffer_.empty(); }
    bool IsTerminal() const { return terminal_; }

private:
    void OnReadable();

    int fd_;
    bool terminal_;
    Platform::RunLoop::SourceId source_ = 0;
    std::string buffer_;
    bool ended_ = false;
};

} // namespace orva::screen
