// Lines typed by a person, read from a file descriptor through the main run
// loop: while the host waits for the next line, timers and downloads go on.
// Each byte is looked at once, and a line longer than kLineLimit is dropped
// as it arrives, never kept whole. Reading pauses while a whole line waits
// to be taken, so input that comes faster than it is answered stays in the
// pipe rather than in memory.
#pragma once

#include "platform/loop/RunLoop.hpp"

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

namespace orva::screen {

class LineInput {
public:
    // The longest line taken, in bytes without its end.
    static constexpr std::size_t kLineLimit = 64 * 1024;

    // fd is not owned; it is watched in the run loop's common modes.
    explicit LineInput(int fd);
    ~LineInput();
    LineInput(const LineInput&) = delete;
    LineInput& operator=(const LineInput&) = delete;

    enum class Read {
        Line,    // line holds the next line, without its end ("\r\n" or "\n")
        TooLong, // the next line was longer than kLineLimit; it was dropped
        Ended,   // the input has ended and no line is left
    };
    // The next line, waiting for it through Screen::Wait. A last line
    // without an end still counts. resumed, when given, is called each time
    // the wait goes on after a read nested in it (from a timer or a
    // download) has taken its line: what was shown meanwhile is over.
    Read ReadLine(std::string& line, const std::function<void()>& resumed = {});
    bool IsTerminal() const { return terminal_; }

private:
    struct Line {
        std::string text;
        bool tooLong = false;
    };
    void OnReadable();
    // Splits what was read into lines.
    void Take(const char* data, std::size_t size);
    void EndLine();
    void Watch(bool on);

    int fd_;
    bool terminal_;
    Platform::RunLoop::SourceId source_ = 0;
    bool watching_ = false;
    std::deque<Line> lines_; // whole lines not yet taken
    std::string partial_;    // the line still arriving
    bool partialTooLong_ = false;
    bool ended_ = false;
};

} // namespace orva::screen
