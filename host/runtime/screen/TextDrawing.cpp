/*
 * Draws windows, alerts, dialogs and menus as framed text. Each of these drawings opens with a
 * Heading, adds its contents through Framed and ends with kBottom, so that wrapping and
 * indentation are decided in one place. Framed breaks lines with WrapLine, which works on the
 * pieces cut by Segments and measures them in terminal columns, not bytes, through Decode and
 * Columns. A width of 0 turns wrapping off, though line ends in a text still start new framed
 * lines.
 */
#include "screen/TextDrawing.hpp"

#include "dg/DialogManager.hpp"
#include "resources/HostLanguage.hpp"
#include "resources/HostTexts.hpp"
#include "screen/WindowNames.hpp"
#include "text/UTF8Sequence.hpp"

#include <algorithm>

namespace orva::screen {

namespace {

// kTop and kSide both fill three columns, though they take seven and five bytes. Heading swaps one
// for the other after wrapping, so a change to either has to keep the widths equal.
const char kTop[] = "┌─ ";
const char kSide[] = "│  ";
const char kBottom[] = "└─\n";

// Columns a character takes on a terminal: East Asian wide characters take
// two, combining marks none.
std::size_t Columns(char32_t c) {
    if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F))
        return 0;
    // U+303F lies inside a wide range but takes one column, hence the exception. The full-width
    // forms stop at U+FF60 because the half-width ones begin right after it.
    if ((c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
        (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
        (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD))
        return 2;
    return 1;
}

struct Character {
    char32_t code;
    std::size_t bytes;
};

// A byte that begins no character takes a column as U+FFFD would.
Character Decode(const std::string& text, std::size_t at) {
    char32_t code;
    const std::size_t bytes = Platform::Codec::DecodeCharacter(
        reinterpret_cast<const unsigned char*>(text.data()) + at, text.size() - at, code);
    // The byte count must not be 0, since the loops over a text advance by it and would not end.
    // After a failed decode, code is not read.
    return bytes == 0 ? Character{0xFFFD, 1} : Character{code, bytes};
}

} // namespace

// “a中” is four bytes long but gives 3 columns.
std::size_t DisplayColumns(const std::string& text) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size();) {
        const Character c = Decode(text, i);
        columns += Columns(c.code);
        i += c.bytes;
    }
    return columns;
}

namespace {

// East Asian punctuation that stays with the character before it.
bool ClosesWide(char32_t c) {
    switch (c) {
    case 0x3001: // 、
    case 0x3002: // 。
    case 0xFF0C: // ，
    case 0xFF0E: // ．
    case 0xFF1A: // ：
    case 0xFF1B: // ；
    case 0xFF01: // ！
    case 0xFF1F: // ？
    case 0x300D: // 」
    case 0x300F: // 』
    case 0xFF09: // ）
    case 0x3011: // 】
    case 0x3015: // 〕
    case 0x30FC: // ー
    // This one counts a single column, yet it has to be listed: after a wide character a break
    // would otherwise be allowed before it.
    case 0x2026: // …
        return true;
    default:
        return false;
    }
}

// A piece of a line that is never broken unless it is longer than a line,
// with the blanks before it.
struct Segment {
    std::string blanks;
    std::string text;
};

// Cuts a line at blanks and around wide characters without changing a byte, so the segments joined
// in order give the line back. “ab 中文。” becomes “ab”, “ 中” and “文。”: the blank ends “ab”, a break
// may come before 文, and 。 stays with it.
std::vector<Segment> Segments(const std::string& line) {
    std::vector<Segment> segments;
    Segment current;
    bool wideBefore = false;
    for (std::size_t i = 0; i < line.size();) {
        const Character c = Decode(line, i);
        const std::string bytes = line.substr(i, c.bytes);
        i += c.bytes;
        if (c.code == ' ') {
            if (!current.text.empty()) {
                segments.push_back(current);
                current = Segment();
            }
            current.blanks += bytes;
            wideBefore = false;
            continue;
        }
        // The width of the character before counts as well: in “中a” a break is allowed before the
        // narrow a because 中 is wide.
        const bool wide = Columns(c.code) == 2;
        // A break may come before a wide character, and after one.
        if (!current.text.empty() && (wide || wideBefore) && !ClosesWide(c.code)) {
            segments.push_back(current);
            current = Segment();
        }
        current.text += bytes;
        wideBefore = wide;
    }
    // Blanks at the end of the line become a last segment without text, and an empty line gives
    // one empty segment, so the result is not empty.
    if (!current.text.empty() || !current.blanks.empty() || segments.empty())
        segments.push_back(current);
    return segments;
}

} // namespace

// Fills each line as far as it goes: a segment joins the current line if its blanks and its text
// both fit, and otherwise starts the next one. With “aa bbb cc” at 6 columns, “aa” uses 2, “ bbb”
// brings that to 6 and “ cc” would make 9, so the lines are “aa bbb” and “cc”.
std::vector<std::string> WrapLine(const std::string& text, std::size_t columns) {
    columns = std::max<std::size_t>(columns, 1);
    std::vector<std::string> lines(1);
    std::size_t used = 0;
    for (const Segment& segment : Segments(text)) {
        const std::size_t blanks = DisplayColumns(segment.blanks);
        const std::size_t width = DisplayColumns(segment.text);
        if (used + blanks + width <= columns || (used == 0 && lines.size() == 1 && width == 0)) {
            lines.back() += segment.blanks + segment.text;
            used += blanks + width;
            continue;
        }
        // Blanks at the end that do not fit go with the break.
        if (width == 0)
            continue;
        // A new line, without the blanks the break took.
        if (used > 0) {
            lines.emplace_back();
            used = 0;
        }
        // A segment that fits on the fresh line passes through here without a break. A longer one
        // is cut between characters: “abcdefgh” at 3 columns gives “abc”, “def” and “gh”.
        for (std::size_t i = 0; i < segment.text.size();) {
            const Character c = Decode(segment.text, i);
            const std::size_t w = Columns(c.code);
            // Without used > 0, a wide character in a line of one column would leave an empty line
            // before it. A combining mark has width 0, so it does not push a just filled line over
            // and stays with its base character.
            if (used > 0 && used + w > columns) {
                lines.emplace_back();
                used = 0;
            }
            lines.back() += segment.text.substr(i, c.bytes);
            used += w;
            i += c.bytes;
        }
    }
    return lines;
}

// Wraps the parts between line ends one by one. When the text ends in a line end, the last part is
// empty and WrapLine returns one empty line for it, so the line end is kept and nothing follows
// it.
std::string WrapText(const std::string& text, std::size_t columns) {
    if (columns == 0)
        return text;
    std::string out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = text.find('\n', from);
        const std::vector<std::string> lines =
            WrapLine(text.substr(from, end == std::string::npos ? std::string::npos : end - from), columns);
        for (std::size_t i = 0; i < lines.size(); ++i)
            out += (i > 0 ? "\n" : "") + lines[i];
        if (end == std::string::npos)
            return out;
        out += '\n';
        from = end + 1;
    }
}

namespace {

// The narrowest room a text gets, however narrow the terminal: a line then
// runs over rather than losing its text.
constexpr std::size_t kNarrowestText = 10;

// A text inside the frame: its first line after head, each further line
// (of the text, or made by wrapping it to `columns`) indented to `indent`
// columns; an empty line gets the frame alone. Ends with "\n".
std::string Framed(const std::string& head, const std::string& text, std::size_t indent,
                   std::size_t columns) {
    const std::size_t frame = DisplayColumns(kSide);
    // 80 columns with an indent of 5 leave 80 - 3 - 5 = 72 for the text; from 18 columns down, the
    // same indent gets kNarrowestText. The comparison has to come before the subtraction, because
    // the values are unsigned and would wrap round below 0.
    const std::size_t room = columns == 0                                ? 0
                             : columns > frame + indent + kNarrowestText ? columns - frame - indent
                                                                         : kNarrowestText;
    std::string out;
    std::size_t from = 0;
    bool first = true;
    for (;;) {
        const std::size_t end = text.find('\n', from);
        const std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
        // A head wider than the indent takes the excess from the room of the first line. Item
        // number 1000 fills four columns where three are planned, so that line is wrapped one
        // column narrower.
        const std::size_t headRoom = first && columns > 0 && DisplayColumns(head) > indent
                                         ? room + indent - DisplayColumns(head)
                                         : room;
        const std::vector<std::string> pieces =
            columns == 0 ? std::vector<std::string>{line} : WrapLine(line, first ? headRoom : room);
        // The head is written once, with the first piece. Later pieces put their line end in front
        // of themselves, and the last line end is added on return.
        for (const std::string& piece : pieces) {
            if (first)
                out += std::string(kSide) + head + piece;
            else
                out += "\n" + (piece.empty() ? std::string("│")
                                             : std::string(kSide) + std::string(indent, ' ') + piece);
            first = false;
        }
        if (end == std::string::npos)
            return out + "\n";
        from = end + 1;
    }
}

// The top line of a frame, wrapped like a text inside it.
std::string Heading(const std::string& text, std::size_t columns) {
    // The framed text starts with kSide, which is cut off by its length in bytes and replaced by
    // kTop. Further lines of a long title keep kSide.
    const std::string framed = Framed("", text, 0, columns);
    return std::string(kTop) + framed.substr(std::string(kSide).size());
}

// Pads by columns, so that kind names in wide characters line up too. A word that fills the width
// still gets one blank to part it from what follows.
std::string Padded(const std::string& word, std::size_t width) {
    const std::size_t columns = DisplayColumns(word);
    return columns >= width ? word + " " : word + std::string(width - columns, ' ');
}

// Aligns to the right: 7 at width 3 gets two blanks before it. A longer number is kept whole, so
// the result can be wider than asked, which Framed allows for.
std::string Number(short n, std::size_t width) {
    std::string s = std::to_string(n);
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// Fields count from 1. The separator is written around empty cells too, so that it can still be
// told which field a text belongs to.
std::string DrawRow(const dg::ListBox& list, short row, WindowDetail detail) {
    std::string line;
    for (short field = 1; field <= list.FieldCount(); ++field) {
        const dg::ListCell& cell = list.Cell(row, field);
        std::string text;
        if (!cell.icon.IsEmpty())
            text = "[" + DescribeIcon(cell.icon) + "]";
        if (!cell.text.IsEmpty())
            text += (text.empty() ? "" : " ") +
                    (detail == WindowDetail::Full ? Quoted(cell.text.ToUTF8()) : cell.text.ToUTF8());
        if (field > 1)
            line += " | ";
        line += text;
    }
    return line;
}

// Whether a person acts on the item (clicks it, types into it, ticks it,
// chooses a row of it), so that its number is drawn for them to type.
bool TakesInput(dg::ItemKind kind) {
    switch (kind) {
    case dg::ItemKind::Button:
    case dg::ItemKind::List:
    case dg::ItemKind::Edit:
    case dg::ItemKind::IntEdit:
    case dg::ItemKind::RealEdit:
    case dg::ItemKind::CheckBox:
    case dg::ItemKind::Radio:
    case dg::ItemKind::PopUp:
        return true;
    default:
        return false;
    }
}

std::string DrawItem(const dg::Dialog& window, const dg::DialogItem& item, WindowDetail detail,
                     std::size_t kindColumns, std::size_t columns) {
    const bool full = detail == WindowDetail::Full;
    // Three blanks take the place of a number that is not drawn, so that the texts keep one left
    // edge.
    const std::string number = full || TakesInput(item.kind) ? Number(item.number, 3) : std::string(3, ' ');
    const std::string head =
        number + "  " + (full ? Padded(KindName(item.kind), kindColumns) : std::string());
    // Has to match the width of head: three columns for the number, two blanks, then the kind.
    // With kindColumns at 10 that makes 15, and 5 when the kind is not drawn.
    const std::size_t indent = 3 + 2 + (full ? kindColumns : 0);
    // A person reads a text as it is; the details quote it.
    const auto shown = [full](const std::string& text) { return full ? Quoted(text) : text; };
    std::string content;
    switch (item.kind) {
    case dg::ItemKind::Icon:
        content = full ? DescribeIcon(item.icon) : "[" + DescribeIcon(item.icon) + "]";
        break;
    case dg::ItemKind::Separator:
        content = "────────";
        break;
    case dg::ItemKind::List:
        content = Format(HostText::ListRows, {std::to_string(item.list.RowCount())});
        break;
    case dg::ItemKind::Button:
        content = full ? Quoted(item.text.ToUTF8()) : "[ " + item.text.ToUTF8() + " ]";
        break;
    case dg::ItemKind::Edit:
        content = Quoted(item.text.ToUTF8()) + "  " +
                  Format(HostText::FieldMaxLength, {std::to_string(item.field.Limits().maxLength)});
        break;
    case dg::ItemKind::IntEdit:
    case dg::ItemKind::RealEdit: {
        const dg::EditLimits& limits = item.field.Limits();
        content = item.text.ToUTF8() + "  " +
                  Format(HostText::FieldRange, {dg::EditField::WriteNumber(limits, limits.minimum),
                                                dg::EditField::WriteNumber(limits, limits.maximum)});
        break;
    }
    case dg::ItemKind::CheckBox:
        content = std::string(item.checked ? "☑ " : "☐ ") + shown(item.text.ToUTF8());
        break;
    case dg::ItemKind::Radio:
        content = std::string(item.checked ? "◉ " : "○ ") + shown(item.text.ToUTF8()) + "  " +
                  Format(HostText::RadioGroupNote, {std::to_string(item.group)});
        break;
    case dg::ItemKind::PopUp:
        content = item.popUp.Chosen() > 0 ? Quoted(item.popUp.Row(item.popUp.Chosen()).ToUTF8())
                                          : Format(HostText::ListRows, {"0"});
        break;
    case dg::ItemKind::GroupBox:
        content = full ? Quoted(item.text.ToUTF8()) : "── " + item.text.ToUTF8() + " ──";
        break;
    default:
        content = shown(item.text.ToUTF8());
        break;
    }
    if (!item.enabled)
        content += "  " + Text(HostText::StateDisabled);
    if (full && window.Focus() == item.number)
        content += "  " + Text(HostText::StateFocus);
    // A person sees the rows of a list or a pop-up, not how many there are
    // or which one a pop-up shows: the first row goes on the item's line,
    // and the item's state after it.
    const bool rows = item.kind == dg::ItemKind::List || item.kind == dg::ItemKind::PopUp;
    const short rowCount = item.kind == dg::ItemKind::List ? item.list.RowCount() : item.popUp.RowCount();
    // In the person's view a list or pop-up with rows gets no content line, and so loses the
    // disabled note added above; the loop puts the head and that note on row 1 instead. Without
    // rows the content line is drawn, or the item would vanish.
    std::string out = full || !rows || rowCount == 0 ? Framed(head, content, indent, columns) : "";
    for (short row = 1; rows && row <= rowCount; ++row) {
        const bool marked =
            item.kind == dg::ItemKind::List ? item.list.Selected() == row : item.popUp.Chosen() == row;
        // Takes six columns up to row 99. With full details it starts four columns left of the
        // indent, which puts the row's text two columns right of it. DrawWindow passes a
        // kindColumns of at least 2, so indent - 4 cannot fall below 0.
        const std::string mark = std::string(marked ? "● " : "○ ") + Number(row, 2) + "  ";
        const std::string rowHead =
            full ? std::string(indent - 4, ' ') + mark : (row == 1 ? head : std::string(indent, ' ')) + mark;
        std::string text = item.kind == dg::ItemKind::List ? DrawRow(item.list, row, detail)
                                                           : shown(item.popUp.Row(row).ToUTF8());
        if (!full && row == 1 && !item.enabled)
            text += "  " + Text(HostText::StateDisabled);
        // The head is measured because rows from 100 on widen it; wrapped lines then still begin
        // under the row's text.
        out += Framed(rowHead, text, DisplayColumns(rowHead), columns);
    }
    return out;
}

} // namespace

std::string DescribeOpenRequest(const OpenRequest& request) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string shown;
    for (char c : request.target) {
        // Where char is signed, bytes from 0x80 on would be negative and pass the test for less
        // than 0x20, so UTF-8 letters would come out as escapes. Byte 0x1B is written as \x1B: 1
        // from its high four bits, B from its low four.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\n')
            shown += "\n";
        else if (c == '\t')
            shown += "\\t";
        else if (byte < 0x20 || byte == 0x7F)
            shown += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xF];
        else
            shown += c;
    }
    const HostText what = request.kind == OpenRequest::Kind::Document ? HostText::OpenWhatDocument
                          : request.kind == OpenRequest::Kind::Folder ? HostText::OpenWhatFolder
                                                                      : HostText::OpenWhatAddress;
    return Format(what, {Quoted(shown)});
}

std::string DrawOpenRequest(const OpenRequest& request) {
    return Format(HostText::OpenLine, {DescribeOpenRequest(request)}) + "\n";
}

// A location that gives no path also yields "", and the save and folder dialogs then show the text
// for the current folder.
std::string PathText(const IO::Location& location) {
    GS::UniString path;
    return location.ToPath(&path) == NoError ? path.ToUTF8() : std::string();
}

std::string DescribeIcon(const DG::Icon& icon) {
    const dg::IconResource* resource =
        dg::DialogManager::Get().Resources().FindIcon(icon.GetResModule(), icon.GetResourceId());
    if (resource != nullptr && resource->description.IsSet())
        return resource->description.For(HostLanguage());
    return Format(HostText::IconNumber, {std::to_string(icon.GetResourceId())});
}

// Goes over the items twice: first for the width of the kind column, which has to be known before
// any line is drawn, then to draw them and collect the numbers of those left out.
std::string DrawWindow(const dg::Dialog& window, std::size_t columns, WindowDetail detail) {
    const bool full = detail == WindowDetail::Full;
    std::string out = Heading(
        full ? Format(window.IsModal() ? HostText::ModalWindowHeading : HostText::ModelessWindowHeading,
                      {WindowName(window), std::to_string(window.Width()), std::to_string(window.Height())})
             : Format(HostText::WindowHeading, {WindowName(window)}),
        columns);
    // The kinds' column is as wide as the widest kind's name in the host's
    // language, so that the texts line up.
    // The first five kinds always count, so that a window of those alone is
    // drawn the same whatever kinds the host knows.
    std::size_t kindColumns = 0;
    // The 2 keeps two blanks after the widest name: a name of 8 columns makes the column 10 wide.
    for (dg::ItemKind kind : {dg::ItemKind::Button, dg::ItemKind::Text, dg::ItemKind::List,
                              dg::ItemKind::Icon, dg::ItemKind::Separator})
        kindColumns = std::max(kindColumns, DisplayColumns(KindName(kind)) + 2);
    for (const dg::DialogItem& item : window.Items())
        if (item.visible)
            kindColumns = std::max(kindColumns, DisplayColumns(KindName(item.kind)) + 2);
    std::string hidden;
    // A text item with no text shows nothing in the window: only its number
    // is told, so that an empty line is not taken for a text.
    std::string empty;
    for (const dg::DialogItem& item : window.Items()) {
        // Tested first, so that a hidden text item without text is listed once, among the hidden
        // ones.
        if (!item.visible) {
            hidden += (hidden.empty() ? "" : ", ") + std::to_string(item.number);
            continue;
        }
        // An empty text item with the focus is drawn all the same, because the focus is told on
        // the item's own line.
        if (item.kind == dg::ItemKind::Text && item.text.IsEmpty() && window.Focus() != item.number) {
            empty += (empty.empty() ? "" : ", ") + std::to_string(item.number);
            continue;
        }
        out += DrawItem(window, item, detail, kindColumns, columns);
    }
    // What a person does not see is told only with the details.
    if (full && !empty.empty())
        out += Framed("", Format(HostText::EmptyItems, {empty}), 0, columns);
    if (full && !hidden.empty())
        out += Framed("", Format(HostText::HiddenItems, {hidden}), 0, columns);
    return out + kBottom;
}

namespace {

// An alert's texts and buttons, below its heading.
std::string AlertBody(const AlertView& alert, std::size_t columns) {
    std::string out;
    if (!alert.largeText.IsEmpty())
        out += Framed("", alert.largeText.ToUTF8(), 0, columns);
    if (!alert.smallText.IsEmpty())
        out += Framed("", alert.smallText.ToUTF8(), 0, columns);
    std::string buttons;
    // Buttons count from 1, their array from 0. An absent button leaves the numbers of the others
    // as they are, so the number drawn is the one to answer with.
    for (short b = 1; b <= 3; ++b)
        if (alert.HasButton(b))
            buttons += (buttons.empty() ? "" : "   ") + ("[" + std::to_string(b) + "] ") +
                       Quoted(alert.buttons[static_cast<std::size_t>(b - 1)].ToUTF8());
    out += Framed("", buttons, 0, columns);
    return out + kBottom;
}

} // namespace

std::string DrawAlert(const AlertView& alert, std::size_t columns) {
    return Heading(alert.title.IsEmpty() ? Text(HostText::AlertHeading)
                                         : Format(HostText::AlertHeadingTitled, {alert.title.ToUTF8()}),
                   columns) +
           AlertBody(alert, columns);
}

AlertView ReplaceAlert(const ReplaceView& question) {
    // Works on a copy, because MoveLastLocalName takes the last name off the location it is called
    // on: name receives the file's name and folder is left with the path to it.
    IO::Location folder = question.file;
    IO::Name name;
    folder.MoveLastLocalName(&name);
    AlertView alert;
    alert.title =
        GS::UniString(Format(HostText::ReplaceHeading, {question.title.ToUTF8()}).c_str(), GS::CC_UTF8);
    alert.largeText = GS::UniString(
        Format(HostText::ReplaceText, {Quoted(name.ToString().ToUTF8()), PathText(folder)}).c_str(),
        GS::CC_UTF8);
    alert.buttons[0] = GS::UniString(Text(HostText::ReplaceButton).c_str(), GS::CC_UTF8);
    alert.buttons[1] = GS::UniString(Text(HostText::ReplaceCancel).c_str(), GS::CC_UTF8);
    return alert;
}

// Does not go through DrawAlert, which would set the title into the heading used for alerts; the
// title from ReplaceAlert is already a whole heading.
std::string DrawReplaceQuestion(const ReplaceView& question, std::size_t columns) {
    const AlertView alert = ReplaceAlert(question);
    return Heading(alert.title.ToUTF8(), columns) + AlertBody(alert, columns);
}

std::string DrawWindowClosed(const dg::Dialog& window, short item) {
    return (item > 0 ? Format(HostText::WindowClosedLine, {WindowName(window), std::to_string(item)})
                     : Format(HostText::WindowClosedPlain, {WindowName(window)})) +
           "\n";
}

std::string DrawSaveDialog(const SaveDialogView& dialog, std::size_t columns) {
    std::string out = Heading(Format(HostText::SaveHeading, {dialog.title.ToUTF8()}), columns);
    const std::string folder = PathText(dialog.folder);
    out += Framed("", Format(HostText::FolderLine, {folder.empty() ? Text(HostText::CurrentFolder) : folder}),
                  0, columns);
    out += Framed("", Format(HostText::NameLine, {Quoted(dialog.name.ToUTF8())}), 0, columns);
    // One line for each filter, numbered from 1 in the order of the view.
    for (std::size_t i = 0; i < dialog.filters.size(); ++i)
        out += Framed("",
                      Format(HostText::FilterLine,
                             {std::to_string(i + 1), Quoted(dialog.filters[i].description.ToUTF8()),
                              dialog.filters[i].extensions.ToUTF8()}),
                      0, columns);
    return out + kBottom;
}

std::string DrawFolderDialog(const FolderDialogView& dialog, std::size_t columns) {
    std::string out = Heading(Format(HostText::FolderHeading, {dialog.title.ToUTF8()}), columns);
    const std::string folder = PathText(dialog.folder);
    out += Framed("", Format(HostText::FolderLine, {folder.empty() ? Text(HostText::CurrentFolder) : folder}),
                  0, columns);
    return out + kBottom;
}

// Each menu gets a frame of its own; without menus the result is empty.
std::string DrawMenus(const std::vector<MenuView>& menus, std::size_t columns) {
    std::string out;
    for (const MenuView& menu : menus) {
        out +=
            Heading(Format(HostText::MenuHeading, {std::to_string(menu.number), Quoted(menu.title.ToUTF8())}),
                    columns);
        for (std::size_t i = 0; i < menu.items.size(); ++i) {
            const MenuItemView& item = menu.items[i];
            std::string text = item.text.ToUTF8();
            if (!item.enabled)
                text += "  " + Text(HostText::StateDisabled);
            // The indent of 7 is the width of the head: three for the number, two blanks, and two
            // for the tick or the blanks in its place. Change them together.
            out += Framed(Number(static_cast<short>(i + 1), 3) + "  " + (item.checked ? "✓ " : "  "), text, 7,
                          columns);
        }
        out += kBottom;
    }
    return out;
}

} // namespace orva::screen
