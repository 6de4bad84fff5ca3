#include "screen/TextDrawing.hpp"

#include "HostLanguage.hpp"
#include "HostTexts.hpp"
#include "dg/DialogManager.hpp"
#include "screen/WindowNames.hpp"

namespace orva::screen {

namespace {

const char kTop[] = "┌─ ";
const char kSide[] = "│  ";
const char kBottom[] = "└─\n";

// Text shown inside a frame: every line after the first is indented to
// `indent` columns.
std::string Indented(const std::string& text, std::size_t indent) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '\n')
            out += std::string(kSide) + std::string(indent, ' ');
    }
    return out;
}

std::string Padded(const std::string& word, std::size_t width) {
    // Column widths count characters, not bytes: UTF-8 continuation bytes
    // take no column.
    std::size_t columns = 0;
    for (unsigned char c : word)
        if ((c & 0xC0) != 0x80)
            ++columns;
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

std::string DrawItem(const dg::Dialog& window, const dg::DialogItem& item) {
    std::string line = std::string(kSide) + Number(item.number, 3) + "  " + Padded(KindName(item.kind), 12);
    const std::size_t indent = 3 + 2 + 12;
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
    std::string hidden;
    for (const dg::DialogItem& item : window.Items()) {
        if (!item.visible) {
            hidden += (hidden.empty() ? "" : ", ") + std::to_string(item.number);
            continue;
        }
        out += DrawItem(window, item);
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
