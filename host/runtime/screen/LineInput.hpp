// Lines typed by a person, read from a file descriptor through the main run
// loop: while the host waits for the next line, timers and downloads go on.
// Each byte is looked at once, and a line longer than kLineLimit is dropped
// as it arrives, never kept whole. Reading pauses while a whole line waits
// to be taken, so input that comes faster than it is answered stays in the
// pipe rather than in memory. At a terminal the line is edited here, key by
// key (TerminalMode, TerminalTyping), once the user at the screen has said
// where the echo goes (EchoTo).
#pragma once

#include "platform/loop/RunLoop.hpp"
#include "screen/TerminalMode.hpp"
#include "screen/TerminalTyping.hpp"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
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

    // At a terminal: the keys typed are echoed with write, and Ctrl-L calls
    // redraw at once (which draws the screen and the prompt again; the line
    // typed so far is echoed after it). Nothing changes for other input.
    void EchoTo(std::function<void(const std::string&)> write, std::function<void()> redraw);
    // A prompt was just shown, its end at that column: the typed line begins there.
    void PromptShown(std::size_t column);
    // Echoes the line typed so far again, after its prompt was shown again.
    void ShowTypedAgain() const;

private:
    struct Line {
        std::string text;
        bool tooLong = false;
    };
    void OnReadable();
    // Splits what was read into lines.
    void Take(const char* data, std::size_t size);
    // The same for keys typed at a terminal, edited as they come.
    void TakeTyped(const char* data, std::size_t size);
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
    std::unique_ptr<TerminalMode> mode_;
    std::unique_ptr<TerminalTyping> typing_;
    std::function<void()> redraw_;
};

} // namespace orva::screen
