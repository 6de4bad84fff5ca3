#include "screen/TerminalTyping.hpp"

#include "screen/TerminalWidth.hpp"
#include "screen/TextDrawing.hpp"

#include <utility>

namespace orva::screen {

namespace {

// The row, from the one the line begins on, that the cursor is on after
// `columns` columns: a row filled to its end keeps the cursor at its last
// column until the next character.
std::size_t RowOf(std::size_t columns, std::size_t width) {
    if (columns > 0 && columns % width == 0)
        return columns / width - 1;
    return columns / width;
}

// The last character of a UTF-8 text, with the combining marks after it.
void EraseLastCharacter(std::string& line) {
    while (!line.empty()) {
        std::size_t at = line.size() - 1;
        while (at > 0 && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80)
            --at;
        const bool mark =
            DisplayColumns(line.substr(at)) == 0 && static_cast<unsigned char>(line[at]) >= 0x80;
        line.erase(at);
        if (!mark)
            return;
    }
}

void EraseLastWord(std::string& line) {
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    while (!line.empty() && line.back() != ' ')
        line.pop_back();
}

} // namespace

TerminalTyping::TerminalTyping(int fd, std::function<void(const std::string&)> write)
    : fd_(fd), write_(std::move(write)) {}

void TerminalTyping::Rewrite(const std::string& shown, const std::string& line) const {
    const std::size_t width = TerminalColumns(fd_);
    const std::size_t row = RowOf(start_ + DisplayColumns(shown), width);
    std::string out = "\r";
    if (row > 0)
        out += "\x1b[" + std::to_string(row) + "A";
    const std::size_t column = start_ % width;
    if (column > 0)
        out += "\x1b[" + std::to_string(column) + "C";
    out += "\x1b[J" + line;
    write_(out);
}

void TerminalTyping::ShowAgain(const std::string& line) const {
    if (!line.empty())
        write_(line);
}

TerminalTyping::Key TerminalTyping::Take(unsigned char byte, std::string& line, bool echo) {
    // ESC [ parameters intermediates final, ESC O x, ESC x.
    switch (escape_) {
    case Escape::Started:
        escape_ = byte == '[' ? Escape::Sequence : byte == 'O' ? Escape::OneMore : Escape::None;
        return Key::Edited;
    case Escape::Sequence:
        if (byte >= 0x40 && byte <= 0x7E)
            escape_ = Escape::None;
        return Key::Edited;
    case Escape::OneMore:
        escape_ = Escape::None;
        return Key::Edited;
    case Escape::None:
        break;
    }
    switch (byte) {
    case 0x1B:
        escape_ = Escape::Started;
        return Key::Edited;
    case '\r':
    case '\n':
        if (echo)
            write_("\n");
        // Typed ahead, the next line begins on a line of its own until a
        // prompt is shown for it.
        start_ = 0;
        return Key::LineEnded;
    case 0x04: // Ctrl-D
        return line.empty() ? Key::InputEnded : Key::Edited;
    case 0x0C: // Ctrl-L
        return Key::Redraw;
    case 0x08: // Backspace, as some terminals send it
    case 0x7F:
    case 0x15: // Ctrl-U
    case 0x17: // Ctrl-W
        if (!line.empty()) {
            const std::string shown = line;
            if (byte == 0x15)
                line.clear();
            else if (byte == 0x17)
                EraseLastWord(line);
            else
                EraseLastCharacter(line);
            if (echo)
                Rewrite(shown, line);
        }
        return Key::Edited;
    case '\t':
        byte = ' ';
        break;
    default:
        if (byte < 0x20)
            return Key::Edited;
        break;
    }
    line += static_cast<char>(byte);
    // A character is echoed once its last byte has come.
    if (echo) {
        std::size_t at = line.size() - 1;
        while (at > 0 && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80)
            --at;
        const unsigned char lead = static_cast<unsigned char>(line[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (line.size() - at == length)
            write_(line.substr(at));
    }
    return Key::Edited;
}

} // namespace orva::screen
