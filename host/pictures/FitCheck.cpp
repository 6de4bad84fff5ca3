/*
 * Measures whether what a window shows fits its place and turns each misfit into a Finding.
 * CheckWindow walks the visible items in order, compares each with those before it and with the
 * window's edges, then hands it to the check for its kind. The checks take their measures from
 * LayOutItemText, LayOutPopUpRow or LayOutCell and append to one shared vector, so findings follow
 * the order of the walk. DescribeFinding later puts a finding into words and relies on the check
 * having filled the fields that its kind uses.
 */
#include "FitCheck.hpp"

#include "IconPainter.hpp"
#include "PictureStyle.hpp"
#include "WindowLayout.hpp"

#include <algorithm>
#include <cmath>

namespace orva::pictures {

namespace {

// Rounds up, so an excess of 11.3 px is told as 12. The tiny subtraction keeps floating-point
// noise from adding a pixel: 12.0000000001 gives 12, not 13.
int Pixels(double overflow) {
    return static_cast<int>(std::ceil(overflow - 1e-9));
}

// A block yields at most one finding, however many characters it lacks: their descriptions are
// joined with commas in detail. The finding carries the item but no row, also when the block is a
// pop-up's row or a list's cell.
void CheckCharacters(const typeset::TextBlock& block, short item, std::vector<Finding>& findings) {
    const std::vector<char32_t> missing = block.MissingCharacters();
    if (missing.empty())
        return;
    Finding f;
    f.kind = Finding::Kind::MissingCharacter;
    f.item = item;
    for (char32_t c : missing)
        f.detail += (f.detail.empty() ? "" : ", ") + typeset::DescribeCharacter(c);
    findings.push_back(f);
}

void CheckRoom(Finding::Kind kind, short item, short row, double needed, double room,
               std::vector<Finding>& findings) {
    // An excess of exactly kFitTolerance still passes; a text smaller than its room gives a
    // negative difference and passes too.
    if (needed - room <= kFitTolerance)
        return;
    Finding f;
    f.kind = kind;
    f.item = item;
    f.row = row;
    // The excess is rounded from the exact difference, not from the two rounded figures below. For
    // 212.4 px in 200.6 px, by is 12 (from 11.8), needed is 213 and room is 200, so by can differ
    // from needed minus room.
    f.by = Pixels(needed - room);
    f.needed = Pixels(needed);
    f.room = static_cast<int>(std::floor(room));
    findings.push_back(f);
}

void CheckText(PangoContext* context, const dg::DialogItem& item, std::vector<Finding>& findings) {
    const std::optional<ItemText> text = LayOutItemText(context, item);
    // An item for which the layout gives no text has nothing to measure and yields no finding.
    if (!text)
        return;
    CheckCharacters(text->block, item.number, findings);
    // A wrapped text is broken at words: only a word longer than the line
    // makes it wider than its item.
    CheckRoom(Finding::Kind::TooWide, item.number, 0, text->block.Width(), text->roomWidth, findings);
    CheckRoom(Finding::Kind::TooTall, item.number, 0, text->block.Height(), text->roomHeight, findings);
}

void CheckList(PangoContext* context, const dg::DialogItem& item, IconPainter& icons,
               std::vector<Finding>& findings) {
    // A list's only field spans it unplaced; one of several has no room,
    // which is one finding for the field, not one per row.
    std::vector<bool> unplaced(static_cast<std::size_t>(item.list.FieldCount()) + 1, false);
    // Fields are numbered from 1, so slot 0 of the vector stays unused. The count test in the loop
    // condition makes a list with a single field skip the loop, which leaves that field marked as
    // placed.
    for (short field = 1; item.list.FieldCount() > 1 && field <= item.list.FieldCount(); ++field)
        if (!item.list.Field(field).placed) {
            unplaced[static_cast<std::size_t>(field)] = true;
            Finding f;
            f.kind = Finding::Kind::UnplacedField;
            f.item = item.number;
            f.field = field;
            findings.push_back(f);
        }
    for (short row = 1; row <= item.list.RowCount(); ++row)
        for (short field = 1; field <= item.list.FieldCount(); ++field) {
            // The field was reported once above; measuring its cells as well would repeat the same
            // trouble for every row.
            if (unplaced[static_cast<std::size_t>(field)])
                continue;
            const CellLayout cell = LayOutCell(context, item, row, field);
            // Only a cell that names an icon can lack one. The text is checked separately below,
            // so one cell can yield both a missing icon and a text finding.
            if (!item.list.Cell(row, field).icon.IsEmpty() && !icons.CanDraw(cell.iconFile)) {
                Finding f;
                f.kind = Finding::Kind::MissingIcon;
                f.item = item.number;
                f.row = row;
                f.detail = cell.iconFile;
                findings.push_back(f);
            }
            if (cell.text) {
                CheckCharacters(*cell.text, item.number, findings);
                // Cells are checked for width only; their height is not compared with anything
                // here.
                CheckRoom(Finding::Kind::TooWide, item.number, row, cell.text->Width(), cell.roomWidth,
                          findings);
            }
        }
}

// A field's value scrolls in it as the person types, so what the user (or
// the add-on, from the user's data) put there is no finding; a default text
// of the resource is, in the language it is shown in, and a number field
// must show every number of its range.
void CheckField(PangoContext* context, const dg::DialogItem& item, std::vector<Finding>& findings) {
    const dg::EditLimits& limits = item.field.Limits();
    if (!limits.IsNumber()) {
        // In a field without number limits, only a text marked fixedText is measured; any other
        // value is passed over.
        if (item.fixedText)
            CheckText(context, item, findings);
        return;
    }
    // The probes are copies, so the window's own item keeps its text. If neither end of the range
    // can be laid out, widest remains the item as it stands.
    dg::DialogItem widest = item;
    // Starts below any real width, so the first end that can be laid out is taken even if its text
    // is 0 px wide.
    double widestWidth = -1.0;
    // Both ends are tried because the minimum can be the wider one: in a range from -1000 to 10,
    // "-1000" takes more room than "10".
    for (const double end : {limits.minimum, limits.maximum}) {
        dg::DialogItem probe = item;
        probe.text = GS::UniString(dg::EditField::WriteNumber(limits, end).c_str(), GS::CC_UTF8);
        const std::optional<ItemText> text = LayOutItemText(context, probe);
        if (text && text->block.Width() > widestWidth) {
            widestWidth = text->block.Width();
            widest = probe;
        }
    }
    // The copy keeps the item's number, so a finding names the real item although the text
    // measured may not be the one it shows.
    CheckText(context, widest, findings);
}

void CheckPopUp(PangoContext* context, const dg::DialogItem& item, std::vector<Finding>& findings) {
    // Any row may be chosen: each must fit.
    for (short row = 1; row <= item.popUp.RowCount(); ++row) {
        const std::optional<ItemText> text = LayOutPopUpRow(context, item, row);
        if (!text)
            continue;
        CheckCharacters(text->block, item.number, findings);
        CheckRoom(Finding::Kind::TooWide, item.number, row, text->block.Width(), text->roomWidth, findings);
    }
}

void CheckIcon(const dg::DialogItem& item, IconPainter& icons, std::vector<Finding>& findings) {
    const std::string file = IconFile(item.icon);
    // An item without an icon is no finding, whatever file name comes back for it.
    if (item.icon.IsEmpty() || icons.CanDraw(file))
        return;
    Finding f;
    f.kind = Finding::Kind::MissingIcon;
    f.item = item.number;
    // With no file name to show, the resource number identifies the icon instead.
    f.detail = file.empty() ? "icon " + std::to_string(item.icon.GetResourceId()) : file;
    findings.push_back(f);
}

void CheckPlace(const dg::Dialog& window, const dg::DialogItem& item, std::vector<Finding>& findings) {
    // The larger overshoot past the right or bottom edge. An item at x 380, 50 wide, in a window
    // 400 wide reaches 30 px beyond; one that ends exactly at 400 gives 0 and passes.
    const int beyond = std::max(item.rect.x + item.rect.width - window.Width(),
                                item.rect.y + item.rect.height - window.Height());
    const int before = std::max(-item.rect.x, -item.rect.y);
    if (std::max(beyond, before) <= 0)
        return;
    Finding f;
    f.kind = Finding::Kind::OutsideWindow;
    f.item = item.number;
    // One finding per item, with the worst of the four sides, even when it sticks out at several.
    f.by = std::max(beyond, before);
    findings.push_back(f);
}

void CheckOverlap(const dg::DialogItem& a, const dg::DialogItem& b, std::vector<Finding>& findings) {
    // The common part runs from the larger left edge to the smaller right edge. Items spanning 10
    // to 60 and 50 to 90 share 60 - 50 = 10 px; items that merely touch give 0, items apart a
    // negative number, and neither counts as overlapping.
    const int width =
        std::min(a.rect.x + a.rect.width, b.rect.x + b.rect.width) - std::max(a.rect.x, b.rect.x);
    const int height =
        std::min(a.rect.y + a.rect.height, b.rect.y + b.rect.height) - std::max(a.rect.y, b.rect.y);
    if (width <= 0 || height <= 0)
        return;
    const bool aFrames = a.kind == dg::ItemKind::GroupBox;
    const bool bFrames = b.kind == dg::ItemKind::GroupBox;
    if ((aFrames && a.rect.Contains(b.rect)) || (bFrames && b.rect.Contains(a.rect)))
        return; // framed by the group box
    if (aFrames || bFrames) {
        // A group box holds its items whole: one that reaches out of it is
        // told by how far.
        const dg::DialogItem& group = aFrames ? a : b;
        // When both are group boxes and neither contains the other, a is taken as the group and b
        // as the item reaching out of it.
        const dg::DialogItem& framed = aFrames ? b : a;
        Finding f;
        f.kind = Finding::Kind::OutsideGroup;
        f.item = framed.number;
        f.other = group.number;
        const dg::Rect& g = group.rect;
        const dg::Rect& r = framed.rect;
        // Each term is how far the item passes one side of the group, negative where it stays
        // inside; the largest is reported.
        f.by = std::max(
            {g.x - r.x, g.y - r.y, r.x + r.width - (g.x + g.width), r.y + r.height - (g.y + g.height)});
        findings.push_back(f);
        return;
    }
    Finding f;
    f.kind = Finding::Kind::Overlap;
    // The finding belongs to the later item b and names the earlier a, since CheckWindow passes
    // them in that order.
    f.item = b.number;
    f.other = a.number;
    f.by = width;
    f.byHeight = height;
    findings.push_back(f);
}

} // namespace

std::vector<Finding> CheckWindow(PangoContext* context, const dg::Dialog& window, IconPainter& icons) {
    std::vector<Finding> findings;
    std::vector<const dg::DialogItem*> shown;
    for (const dg::DialogItem& item : window.Items()) {
        // A hidden item is never added to shown either, so it cannot overlap a visible one.
        if (!item.visible)
            continue;
        for (const dg::DialogItem* earlier : shown)
            CheckOverlap(*earlier, item, findings);
        // Added only after the comparisons, so no item is compared with itself and each pair is
        // looked at once.
        shown.push_back(&item);
        CheckPlace(window, item, findings);
        switch (item.kind) {
        case dg::ItemKind::List:
            CheckList(context, item, icons, findings);
            break;
        case dg::ItemKind::Icon:
            CheckIcon(item, icons, findings);
            break;
        case dg::ItemKind::PopUp:
            CheckPopUp(context, item, findings);
            break;
        case dg::ItemKind::Edit:
        case dg::ItemKind::IntEdit:
        case dg::ItemKind::RealEdit:
            CheckField(context, item, findings);
            break;
        // A separator has no text to measure, but its place and overlaps were already checked
        // above.
        case dg::ItemKind::Separator:
            break;
        default:
            CheckText(context, item, findings);
            break;
        }
    }
    return findings;
}

std::string DescribeFinding(const Finding& f) {
    // Rows count from 1, so 0 means the finding concerns the item's own text and not one row of
    // it.
    const std::string where = f.row > 0 ? "row " + std::to_string(f.row) + "'s text" : "the text";
    switch (f.kind) {
    case Finding::Kind::TooWide:
        return where + " is " + std::to_string(f.by) + " px wider than " +
               (f.row > 0 ? "its field" : "its item") + " (" + std::to_string(f.needed) + " px of text in " +
               std::to_string(f.room) + " px)";
    case Finding::Kind::TooTall:
        return where + " is " + std::to_string(f.by) + " px taller than its item (" +
               std::to_string(f.needed) + " px of text in " + std::to_string(f.room) + " px)";
    case Finding::Kind::Overlap:
        return "overlaps item " + std::to_string(f.other) + " by " + std::to_string(f.by) + " × " +
               std::to_string(f.byHeight) + " px";
    case Finding::Kind::OutsideWindow:
        return "reaches " + std::to_string(f.by) + " px beyond the window";
    case Finding::Kind::MissingCharacter:
        return "the text holds characters no font has: " + f.detail;
    case Finding::Kind::MissingIcon:
        return "its picture cannot be drawn: " + f.detail;
    case Finding::Kind::UnplacedField:
        return "field " + std::to_string(f.field) +
               " of its rows has no place, so its texts are not shown: DGListSetTabFieldData was never "
               "called for it";
    case Finding::Kind::OutsideGroup:
        return "reaches " + std::to_string(f.by) + " px out of group box " + std::to_string(f.other) +
               ", which frames it only in part";
    }
    // Reached only by a kind outside the enumeration. The switch has no default, so compilers that
    // warn about unhandled enumerators can point out a new kind that lacks its sentence.
    return std::string();
}

} // namespace orva::pictures
