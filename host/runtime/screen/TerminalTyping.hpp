// A line typed at a terminal whose own line editing is off (TerminalMode):
// each key becomes an edit of the line, echoed as the terminal would echo
// it. Printable characters are added; Backspace takes back the last
// character, Ctrl-U the whole line, Ctrl-W the last word; Enter ends the
// line; Ctrl-D on an empty line ends the input; Ctrl-L asks for the screen
// to be drawn again at once. The escape sequences of arrow, function and
// Alt keys and the other control keys are left out; a tab is a blank.
// Erasing rewrites the line from where it began, wherever the terminal's
// width has wrapped it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace orva::screen {

class TerminalTyping {
public:
    enum class Key {
        Edited,     // the line changed, or the key was left out
        LineEnded,  // Enter: the line is complete
        InputEnded, // Ctrl-D on an empty line
        Redraw,     // Ctrl-L
    };

    // fd is the terminal, for its width; write echoes to it.
    TerminalTyping(int fd, std::function<void(const std::string&)> write);

    // Where the line begins: the column after the prompt just shown.
    void PromptShown(std::size_t column) { start_ = column; }
    // One byte typed, applied to line; echo false edits without echoing (a
    // line already too long to be taken).
    Key Take(unsigned char byte, std::string& line, bool echo);
    // The line echoed again after its prompt was shown again.
    void ShowAgain(const std::string& line) const;

private:
    // Rewrites the line on the screen: the cursor goes back to where the
    // line began (shown as `shown`), and the line is written again.
    void Rewrite(const std::string& shown, const std::string& line) const;

    int fd_;
    std::function<void(const std::string&)> write_;
    std::size_t start_ = 0;
    enum class Escape { None, Started, Sequence, OneMore } escape_ = Escape::None;
};

} // namespace orva::screen
