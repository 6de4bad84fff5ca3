#include "screen/TextDrawing.hpp"

#include "HostLanguage.hpp"
#include "HostTexts.hpp"
#include "dg/DialogManager.hpp"
#include "screen/WindowNames.hpp"

#include <algorithm>

namespace orva::screen {

namespace {

const char kTop[] = "┌─ ";
const char kSide[] = "│  ";
const char kBottom[] = "└─\n";

// Text shown inside a frame: every line after the first is indented to
// `indent` columns; an empty line gets the frame alone.
std::string Indented(const std::string& text, std::size_t indent) {
    std::string out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = text.find('\n', from);
        const std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (from > 0)
            out += line.empty() ? std::string("│") : std::string(kSide) + std::string(indent, ' ');
        out += line;
        if (end == std::string::npos)
            return out;
        out += '\n';
        from = end + 1;
    }
}

// Columns a character takes on a terminal: East Asian wide characters take
// two, combining marks none.
std::size_t Columns(char32_t c) {
    if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F))
        return 0;
    if ((c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
        (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
        (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD))
        return 2;
    return 1;
}

} // namespace

std::size_t DisplayColumns(const std::string& text) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        columns += Columns(c);
        i += length;
    }
    return columns;
}

namespace {

std::string Padded(const std::string& word, std::size_t width) {
    const std::size_t columns = DisplayColumns(word);
    return columns >= width ? word + " " : word + std::string(width - columns, ' ');
}

std::string Number(short n, std::size_t width) {
    std::string s = std::to_string(n);
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string DrawRow(const dg::ListBox& list, short row) {
    std::string line;
    for (short field = 1; field <= list.FieldCount(); ++field) {
        const dg::ListCell& cell = list.Cell(row, field);
        std::string text;
        if (!cell.icon.IsEmpty())
            text = "[" + DescribeIcon(cell.icon) + "]";
        if (!cell.text.IsEmpty())
            text += (text.empty() ? "" : " ") + Quoted(cell.text.ToUTF8());
        if (field > 1)
            line += " | ";
        line += text;
    }
    return line;
}

std::string DrawItem(const dg::Dialog& window, const dg::DialogItem& item, std::size_t kindColumns) {
    std::string line =
        std::string(kSide) + Number(item.number, 3) + "  " + Padded(KindName(item.kind), kindColumns);
    const std::size_t indent = 3 + 2 + kindColumns;
    switch (item.kind) {
    case dg::ItemKind::Icon:
        line += DescribeIcon(item.icon);
        break;
    case dg::ItemKind::Separator:
        line += "────────";
        break;
    case dg::ItemKind::List:
        line += Format(HostText::ListRows, {std::to_string(item.list.RowCount())});
        break;
    default:
        line += Indented(Quoted(item.text.ToUTF8()), indent);
        break;
    }
    if (!item.enabled)
        line += "  " + Text(HostText::StateDisabled);
    if (window.Focus() == item.number)
        line += "  " + Text(HostText::StateFocus);
    line += "\n";
    if (item.kind == dg::ItemKind::List) {
        for (short row = 1; row <= item.list.RowCount(); ++row) {
            const bool selected = item.list.Selected() == row;
            line += std::string(kSide) + std::string(indent - 4, ' ') + (selected ? "● " : "○ ") +
                    Number(row, 2) + "  " + DrawRow(item.list, row) + "\n";
        }
    }
    return line;
}

} // namespace

std::string DescribeOpenRequest(const OpenRequest& request) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string shown;
    for (char c : request.target) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\n')
            shown += "\\n";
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

std::string DrawWindow(const dg::Dialog& window) {
    std::string out =
        std::string(kTop) +
        Format(window.IsModal() ? HostText::ModalWindowHeading : HostText::ModelessWindowHeading,
               {WindowName(window), std::to_string(window.Width()), std::to_string(window.Height())}) +
        "\n";
    // The kinds' column is as wide as the widest kind's name in the host's
    // language, so that the texts line up.
    std::size_t kindColumns = 0;
    for (dg::ItemKind kind : {dg::ItemKind::Button, dg::ItemKind::Text, dg::ItemKind::List,
                              dg::ItemKind::Icon, dg::ItemKind::Separator})
        kindColumns = std::max(kindColumns, DisplayColumns(KindName(kind)) + 2);
    std::string hidden;
    for (const dg::DialogItem& item : window.Items()) {
        if (!item.visible) {
            hidden += (hidden.empty() ? "" : ", ") + std::to_string(item.number);
            continue;
        }
        out += DrawItem(window, item, kindColumns);
    }
    if (!hidden.empty())
        out += std::string(kSide) + Format(HostText::HiddenItems, {hidden}) + "\n";
    return out + kBottom;
}

std::string DrawAlert(const AlertView& alert) {
    std::string out = std::string(kTop) +
                      (alert.title.IsEmpty() ? Text(HostText::AlertHeading)
                                             : Format(HostText::AlertHeadingTitled, {alert.title.ToUTF8()})) +
                      "\n";
    if (!alert.largeText.IsEmpty())
        out += kSide + Indented(alert.largeText.ToUTF8(), 0) + "\n";
    if (!alert.smallText.IsEmpty())
        out += kSide + Indented(alert.smallText.ToUTF8(), 0) + "\n";
    std::string buttons;
    for (short b = 1; b <= 3; ++b)
        if (alert.HasButton(b))
            buttons += (buttons.empty() ? "" : "   ") + ("[" + std::to_string(b) + "] ") +
                       Quoted(alert.buttons[static_cast<std::size_t>(b - 1)].ToUTF8());
    out += kSide + buttons + "\n";
    return out + kBottom;
}

std::string DrawSaveDialog(const SaveDialogView& dialog) {
    std::string out = std::string(kTop) + Format(HostText::SaveHeading, {dialog.title.ToUTF8()}) + "\n";
    const std::string folder = PathText(dialog.folder);
    out += kSide + Format(HostText::FolderLine, {folder.empty() ? Text(HostText::CurrentFolder) : folder}) +
           "\n";
    out += kSide + Format(HostText::NameLine, {Quoted(dialog.name.ToUTF8())}) + "\n";
    for (std::size_t i = 0; i < dialog.filters.size(); ++i)
        out += kSide +
               Format(HostText::FilterLine,
                      {std::to_string(i + 1), Quoted(dialog.filters[i].description.ToUTF8()),
                       dialog.filters[i].extensions.ToUTF8()}) +
               "\n";
    return out + kBottom;
}

std::string DrawFolderDialog(const FolderDialogView& dialog) {
    std::string out = std::string(kTop) + Format(HostText::FolderHeading, {dialog.title.ToUTF8()}) + "\n";
    const std::string folder = PathText(dialog.folder);
    out += kSide + Format(HostText::FolderLine, {folder.empty() ? Text(HostText::CurrentFolder) : folder}) +
           "\n";
    return out + kBottom;
}

std::string DrawMenus(const std::vector<MenuView>& menus) {
    std::string out;
    for (const MenuView& menu : menus) {
        out += std::string(kTop) +
               Format(HostText::MenuHeading, {std::to_string(menu.number), Quoted(menu.title.ToUTF8())}) +
               "\n";
        for (std::size_t i = 0; i < menu.items.size(); ++i) {
            const MenuItemView& item = menu.items[i];
            out += std::string(kSide) + Number(static_cast<short>(i + 1), 3) + "  " +
                   (item.checked ? "✓ " : "  ") + Indented(item.text.ToUTF8(), 7);
            if (!item.enabled)
                out += "  " + Text(HostText::StateDisabled);
            out += "\n";
        }
        out += kBottom;
    }
    return out;
}

} // namespace orva::screen
