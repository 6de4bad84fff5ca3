/*
 * Turns windows, dialogs and menus into the JSON the page draws from. A window goes through
 * Window, which picks the Pango context of its language and has ItemState add to each item what
 * its kind needs. The host's own dialogs are laid out by the picture code and pass through one
 * shared routine, after which Save and Folder fill in their fields by position. What lives on
 * between calls is the cache of contexts, one per language, and the references to the fonts and
 * the server.
 */
#include "ScreenState.hpp"

#include "HostDialogLayout.hpp"
#include "PageServer.hpp"
#include "PictureStyle.hpp"
#include "WindowLayout.hpp"
#include "dg/DialogManager.hpp"
#include "resources/HostLanguage.hpp"
#include "screen/TextDrawing.hpp"

#include <cmath>

namespace orva::web {

namespace {

using nlohmann::json;
using pictures::kTitleBarHeight;

// Two decimals: what a browser can place, and small messages.
double Round(double v) {
    // 3.14159 becomes 314.159, then 314, then 3.14.
    return std::round(v * 100.0) / 100.0;
}

std::string StyleName(const typeset::TextStyle& style) {
    // Bold wins over size: a small bold text is sent as "bold", so the page is not told that it is
    // small.
    if (style.bold)
        return "bold";
    return style.size < pictures::kTextSize ? "small" : "plain";
}

// The lines of a block whose top left corner is at (x, y).
json Lines(const typeset::TextBlock& block, const typeset::TextStyle& style, double x, double y) {
    json lines = json::array();
    // A line box is placed relative to its block, so the block's corner is added to each. The
    // style is one for the whole block and is repeated on every line, which lets a line be drawn
    // without its neighbours.
    for (const typeset::LineBox& line : block.LineBoxes())
        lines.push_back({{"t", line.text},
                         {"x", Round(x + line.x)},
                         {"y", Round(y + line.y)},
                         {"w", Round(line.width)},
                         {"h", Round(line.height)},
                         {"s", StyleName(style)}});
    return lines;
}

const typeset::TextStyle kPlain{pictures::kTextSize, false, PANGO_ALIGN_LEFT};
const typeset::TextStyle kTitle{pictures::kTextSize, true, PANGO_ALIGN_LEFT};

// The title centred in the title bar, as the pictures draw it.
json TitleLines(PangoContext* context, const std::string& title, double width) {
    if (title.empty())
        return json::array();
    const typeset::TextBlock block(context, title, kTitle);
    // A title 60 wide in a window 200 wide starts at x = 70. One wider than the window gets a
    // negative x and sticks out equally on both sides.
    return Lines(block, kTitle, (width - block.Width()) / 2.0, (kTitleBarHeight - block.Height()) / 2.0);
}

json BoxOf(const pictures::Box& box) {
    return {{"x", Round(box.x)}, {"y", Round(box.y)}, {"w", Round(box.width)}, {"h", Round(box.height)}};
}

// Where a text may show: a window cuts it there, as the picture does.
json Clip(double x, double width) {
    // Callers take margins off a width that may be smaller than they are; such a room becomes 0
    // rather than negative.
    return {{"x", Round(x)}, {"w", Round(std::max(0.0, width))}};
}

const char* LimitsWord(dg::EditLimits::Kind kind) {
    switch (kind) {
    case dg::EditLimits::Kind::Text:
        return "text";
    case dg::EditLimits::Kind::Integer:
        return "integer";
    case dg::EditLimits::Kind::Real:
        return "real";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return "text";
}

std::string Colour(const pictures::Colour& c) {
    // The channels are fractions of 1: 0.5 gives 127.5, which lround makes 128. Nothing is clamped
    // here, so a channel outside 0 to 1 would give a number outside 0 to 255.
    auto byte = [](double v) { return std::to_string(static_cast<int>(std::lround(v * 255.0))); };
    return "rgb(" + byte(c.r) + "," + byte(c.g) + "," + byte(c.b) + ")";
}

std::string LanguageTag(int language) {
    // A language without a suffix falls back to "int", as in ScreenState::Context; the two must
    // agree, or the page would be told another language than the one its text was measured in.
    const char* suffix = LanguageSuffix(language);
    return typeset::FontSet::LanguageTag(suffix != nullptr ? suffix : "int");
}

// A host dialog's layout in client coordinates (below the title bar).
json HostDialog(PangoContext* context, const char* kind, const pictures::HostDialogLayout& layout) {
    // The layout measures y from the top of the title bar, the page from below it. So top comes
    // off every y and the title bar's height off the dialog's height, while x and widths stay as
    // they are.
    const double top = kTitleBarHeight;
    json texts = json::array();
    // Each block gives an array of its own lines; they are moved into one flat array, so the page
    // does not see which lines belonged together.
    for (const pictures::PlacedText& text : layout.texts)
        for (json& line : Lines(text.block, text.style, text.x, text.y - top))
            texts.push_back(std::move(line));
    json fields = json::array();
    // The value is left empty here; Save and Folder set it afterwards, finding the field by its
    // index. The order of layout.fields must therefore be kept in this array.
    for (const pictures::PlacedField& field : layout.fields)
        fields.push_back(
            {{"label", Lines(field.label.block, field.label.style, field.label.x, field.label.y - top)},
             {"x", Round(field.x)},
             {"y", Round(field.y - top)},
             {"w", Round(field.width)},
             {"h", Round(field.height)},
             {"value", ""},
             {"lines", Lines(field.value.block, field.value.style, field.value.x, field.value.y - top)}});
    json buttons = json::array();
    for (const pictures::PlacedButton& b : layout.buttons) {
        // The label is laid out here to learn its size, then centred: a label 30 wide in a button
        // at x = 100 that is 80 wide starts at 125.
        const typeset::TextBlock label(context, b.label, kPlain);
        buttons.push_back({{"number", b.number},
                           {"label", b.label},
                           {"x", Round(b.x)},
                           {"y", Round(b.y - top)},
                           {"w", Round(b.width)},
                           {"h", Round(b.height)},
                           {"enabled", b.enabled},
                           {"lines", Lines(label, kPlain, b.x + (b.width - label.Width()) / 2.0,
                                           b.y - top + (b.height - label.Height()) / 2.0)}});
    }
    // The title's lines are the exception to the shift by top: they lie in the title bar and are
    // measured from its upper edge.
    return {{"kind", kind},
            {"lang", LanguageTag(HostLanguage())},
            {"title", layout.title},
            {"titleLines", TitleLines(context, layout.title, layout.width)},
            {"width", layout.width},
            {"height", layout.height - kTitleBarHeight},
            {"texts", std::move(texts)},
            {"fields", std::move(fields)},
            {"buttons", std::move(buttons)}};
}

} // namespace

// Both are kept as references, so the fonts and the server must outlive this object.
ScreenState::ScreenState(const typeset::FontSet& fonts, PageServer& server)
    : fonts_(fonts), server_(server) {}

PangoContext* ScreenState::Context(int language) {
    // A context is made the first time its language is needed and then kept. The map goes on
    // owning it: the returned pointer stays valid as later languages are added, but must not be
    // released by the caller or used after this object is gone.
    auto it = contexts_.find(language);
    if (it == contexts_.end()) {
        const char* suffix = LanguageSuffix(language);
        it = contexts_.emplace(language, fonts_.NewContext(suffix != nullptr ? suffix : "int")).first;
    }
    return it->second.get();
}

json ScreenState::Style(const std::vector<typeset::FontFile>& fonts) const {
    json faces = json::array();
    // The address carries the font's index in this list, so whatever answers "font/N" must count
    // the fonts in the same order. The token is part of it because every request has to show one.
    for (std::size_t i = 0; i < fonts.size(); ++i)
        faces.push_back({{"family", fonts[i].family},
                         {"bold", fonts[i].bold},
                         {"address", "font/" + std::to_string(i) + "?token=" + server_.Token()}});
    using namespace pictures;
    return {{"titleBar", kTitleBarHeight},
            {"textSize", kTextSize},
            {"smallTextSize", kSmallTextSize},
            {"buttonRadius", kButtonRadius},
            {"fieldPadding", kFieldPadding},
            {"checkBoxRadius", kCheckBoxRadius},
            {"groupBoxRadius", kGroupBoxRadius},
            {"fonts", std::move(faces)},
            {"colours",
             {{"window", Colour(kWindowColour)},
              {"titleBar", Colour(kTitleBarColour)},
              {"frame", Colour(kFrameColour)},
              {"text", Colour(kTextColour)},
              {"disabledText", Colour(kDisabledTextColour)},
              {"button", Colour(kButtonColour)},
              {"disabledButton", Colour(kDisabledButtonColour)},
              {"buttonBorder", Colour(kButtonBorderColour)},
              {"field", Colour(kFieldColour)},
              {"selection", Colour(kSelectionColour)},
              {"selectedText", Colour(kSelectedTextColour)},
              {"separator", Colour(kSeparatorColour)},
              {"fieldBorder", Colour(kFieldBorderColour)},
              {"mark", Colour(kMarkColour)},
              {"missingIcon", Colour(kMissingIconColour)}}}};
}

std::string ScreenState::PictureOf(const DG::Icon& icon) {
    if (icon.IsEmpty())
        return std::string();
    const std::string file = pictures::IconFile(icon);
    // An icon that has no file gives "" just as an empty icon does, so whoever reads the address
    // must be ready for an empty one.
    return file.empty() ? std::string() : server_.PictureAddress(file);
}

json ScreenState::ListRows(PangoContext* context, const dg::DialogItem& item) {
    const dg::ListBox& list = item.list;
    json rows = json::array();
    // Rows and fields are counted from 1, up to and including the count.
    for (short row = 1; row <= list.RowCount(); ++row) {
        json cells = json::array();
        // The row's place is taken from its cells, the last one laid out deciding. A list without
        // fields therefore sends rows with y and height 0 and no cells.
        double top = 0.0;
        double height = 0.0;
        for (short field = 1; field <= list.FieldCount(); ++field) {
            const pictures::CellLayout cell = pictures::LayOutCell(context, item, row, field);
            top = cell.rowTop;
            height = cell.rowHeight;
            json c = {{"lines", json::array()}};
            // "icon" is present only when the cell has an icon, whereas "lines" is always an
            // array, empty when the cell has no text. An icon whose file is not found still sends
            // its place, with an empty address.
            if (!list.Cell(row, field).icon.IsEmpty())
                c["icon"] = {{"address", PictureOf(list.Cell(row, field).icon)},
                             {"x", Round(cell.iconX)},
                             {"y", Round(cell.iconY)},
                             {"w", Round(cell.iconWidth)},
                             {"h", Round(cell.iconHeight)}};
            if (cell.text)
                c["lines"] = Lines(*cell.text, kPlain, cell.textX, cell.textY);
            // What the text may take: a window cuts it there.
            c["clip"] = {{"x", Round(cell.textX)}, {"w", Round(std::max(0.0, cell.roomWidth))}};
            cells.push_back(std::move(c));
        }
        rows.push_back({{"y", Round(top)}, {"h", Round(height)}, {"cells", std::move(cells)}});
    }
    return rows;
}

json ScreenState::ItemState(PangoContext* context, const dg::Dialog& window, const dg::DialogItem& item) {
    const dg::Rect& r = item.rect;
    // These keys are sent for every kind of item; the switch below adds those of its own kind. The
    // place is the item's rectangle as the dialog holds it, unrounded.
    json state = {{"number", item.number},
                  {"kind", dg::ItemKindWord(item.kind)},
                  {"x", r.x},
                  {"y", r.y},
                  {"w", r.width},
                  {"h", r.height},
                  {"shown", item.visible},
                  {"enabled", item.enabled}};
    const std::optional<pictures::ItemText> text = pictures::LayOutItemText(context, item);
    // Laid out once for all the kinds that show a text. An item without one gets an empty array,
    // so "lines" is an array wherever it is sent.
    const json lines = text ? Lines(text->block, kPlain, text->x, text->y) : json::array();
    switch (item.kind) {
    case dg::ItemKind::Button:
    case dg::ItemKind::Text:
        state["lines"] = lines;
        state["text"] = item.text.ToUTF8();
        break;
    case dg::ItemKind::List:
        state["selected"] = item.list.Selected();
        state["rows"] = ListRows(context, item);
        break;
    case dg::ItemKind::Icon:
        state["picture"] = PictureOf(item.icon);
        break;
    // A line needs no more than the rectangle it already has.
    case dg::ItemKind::Separator:
        break;
    case dg::ItemKind::Edit:
    case dg::ItemKind::IntEdit:
    case dg::ItemKind::RealEdit: {
        // The page's field shows what it is sent and sends back what was
        // typed, as it was typed: the dialog manager alone judges it.
        const dg::EditLimits& limits = item.field.Limits();
        json sent = {{"kind", LimitsWord(limits.kind)}};
        // The keys depend on the kind of field: a number has a range and decimals, a text a
        // greatest length and whether it may have several lines. A reader must look at "kind"
        // before it reads the others.
        if (limits.IsNumber()) {
            sent["minimum"] = limits.minimum;
            sent["maximum"] = limits.maximum;
            sent["decimals"] = limits.decimals;
        } else {
            sent["maxLength"] = limits.maxLength;
            sent["multiline"] = limits.multiline;
        }
        state["value"] = item.text.ToUTF8();
        state["limits"] = std::move(sent);
        // The height comes from the window's own context, so that typed lines can be spaced like
        // the lines measured by Pango.
        if (limits.multiline)
            state["lineHeight"] = Round(typeset::TextBlock::LineHeight(context, kPlain));
        break;
    }
    case dg::ItemKind::CheckBox:
    case dg::ItemKind::Radio:
        state["lines"] = lines;
        state["text"] = item.text.ToUTF8();
        state["checked"] = item.checked;
        state["mark"] = BoxOf(pictures::MarkBox(item));
        if (item.kind == dg::ItemKind::Radio) {
            state["group"] = item.group;
            // Which button of the group is chosen, counted in the window's
            // order, as a script's "expect item I chosen N" counts.
            const std::vector<const dg::DialogItem*> group = window.RadioGroup(item.group);
            // Stays 0 when no button of the group is checked. With the second of three checked it
            // becomes 2; were several checked, the last would count.
            long chosen = 0;
            for (std::size_t i = 0; i < group.size(); ++i)
                if (group[i]->checked)
                    chosen = static_cast<long>(i + 1);
            state["chosen"] = chosen;
        }
        break;
    case dg::ItemKind::PopUp: {
        // Popup rows are numbered from 1 but land in an array that starts at 0: row 1 is rows[0].
        json rows = json::array();
        for (short row = 1; row <= item.popUp.RowCount(); ++row)
            rows.push_back(item.popUp.Row(row).ToUTF8());
        state["rows"] = std::move(rows);
        state["chosen"] = item.popUp.Chosen();
        state["lines"] = lines;
        // One unit is kept free on each side and the arrow's width on the right: an item at x = 10
        // that is 100 wide shows its text from 11, over 98 less the arrow.
        state["clip"] = Clip(r.x + 1.0, r.width - 2.0 - pictures::kPopUpArrowWidth);
        state["arrow"] = BoxOf(pictures::PopUpArrow(item));
        break;
    }
    case dg::ItemKind::GroupBox: {
        // The layout is given the text already measured above, so the frame, the gap and the lines
        // sent rest on the same measurement.
        const pictures::GroupBoxLayout layout = pictures::LayOutGroupBox(context, item, text);
        state["lines"] = lines;
        state["text"] = item.text.ToUTF8();
        state["frame"] = BoxOf(layout.frame);
        // A gap is taken as proof that there is a text, and text is read without a further check.
        // LayOutGroupBox has to keep to that: no gap without a text.
        if (layout.gap) {
            state["gap"] = BoxOf(*layout.gap);
            state["clip"] = Clip(text->x, text->roomWidth);
        }
        break;
    }
    }
    return state;
}

json ScreenState::Window(const dg::Dialog& window) {
    // The language is that of the module the window's resource came from, not the host's. The same
    // number picks the context for measuring and the tag sent as "lang".
    const int language = dg::DialogManager::Get().Resources().Language(window.ResModule());
    PangoContext* context = Context(language);
    json items = json::array();
    // Items keep the window's order, the order in which a radio group's buttons are counted too.
    for (const dg::DialogItem& item : window.Items())
        items.push_back(ItemState(context, window, item));
    const std::string title = window.Title().ToUTF8();
    return {{"id", window.Id()},
            {"resource", window.ResourceNumber()},
            {"modal", window.IsModal()},
            {"lang", LanguageTag(language)},
            {"title", title},
            {"titleLines", TitleLines(context, title, window.Width())},
            {"width", window.Width()},
            {"height", window.Height()},
            {"focus", window.Focus()},
            {"items", std::move(items)}};
}

// Menus go out as bare texts without places or lines, so no Pango context is needed and the method
// can be const.
json ScreenState::Menus(const std::vector<screen::MenuView>& menus) const {
    json all = json::array();
    for (const screen::MenuView& menu : menus) {
        json items = json::array();
        for (const screen::MenuItemView& item : menu.items)
            items.push_back(
                {{"text", item.text.ToUTF8()}, {"checked", item.checked}, {"enabled", item.enabled}});
        all.push_back({{"number", menu.number}, {"title", menu.title.ToUTF8()}, {"items", std::move(items)}});
    }
    return all;
}

json ScreenState::Alert(const screen::AlertView& alert) {
    PangoContext* context = Context(HostLanguage());
    return HostDialog(context, "alert", pictures::LayOutAlert(context, alert));
}

json ScreenState::Replace(const screen::ReplaceView& question) {
    PangoContext* context = Context(HostLanguage());
    // The question is turned into an alert and laid out as one; the kind "replace" is what lets
    // the page tell the two apart.
    return HostDialog(context, "replace", pictures::LayOutAlert(context, screen::ReplaceAlert(question)));
}

json ScreenState::Save(const screen::SaveDialogView& dialog) {
    PangoContext* context = Context(HostLanguage());
    json state = HostDialog(context, "save", pictures::LayOutSaveDialog(context, dialog));
    // The fields the person fills in: the name (as offered), the folder (a
    // path the name is taken from) and the file type.
    state["fields"][0]["role"] = "name";
    state["fields"][0]["value"] = dialog.name.ToUTF8();
    state["fields"][1]["role"] = "folder";
    state["fields"][1]["value"] = screen::PathText(dialog.folder);
    // Without filters the third field is not touched: writing to an index past the end of a json
    // array would add an entry that has a role but no place.
    if (!dialog.filters.empty()) {
        json options = json::array();
        for (const screen::FileFilterView& filter : dialog.filters)
            options.push_back(filter.description.ToUTF8());
        state["fields"][2]["role"] = "type";
        state["fields"][2]["options"] = std::move(options);
    }
    return state;
}

json ScreenState::Folder(const screen::FolderDialogView& dialog) {
    PangoContext* context = Context(HostLanguage());
    json state = HostDialog(context, "folder", pictures::LayOutFolderDialog(context, dialog));
    // The path is expected as the first field of the layout; the other keys stay as HostDialog
    // made them.
    state["fields"][0]["role"] = "path";
    state["fields"][0]["value"] = screen::PathText(dialog.folder);
    return state;
}

} // namespace orva::web
