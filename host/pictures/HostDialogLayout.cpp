/*
 * Computes sizes and positions for the alert, save and folder windows, working from the texts
 * outward. The button row is measured first, since it may widen the window; texts are then wrapped
 * to that width and stacked downward from below the title bar, and PlaceFoot sets the height and
 * places the buttons under them. The two file dialogs share LayOutForm, while the alert stacks its
 * own texts. Positions are doubles in window coordinates, and only the final width and height
 * become whole pixels.
 */
#include "HostDialogLayout.hpp"

#include "PictureStyle.hpp"
#include "resources/HostTexts.hpp"
#include "screen/TextDrawing.hpp"

#include <algorithm>

namespace orva::pictures {

namespace {

constexpr double kMargin = 20.0;
constexpr double kGap = 10.0;
constexpr double kButtonHeight = 28.0;
constexpr double kMinButtonWidth = 90.0;
constexpr double kButtonLabelRoom = 16.0; // on either side of a label
// This and kFileDialogWidth are least widths: a button row that needs more, margins included,
// widens the window.
constexpr double kAlertWidth = 460.0;
constexpr double kFileDialogWidth = 560.0;
// A field's least height; a value that wraps onto more lines makes its field taller.
constexpr double kFieldHeight = 24.0;

const typeset::TextStyle kPlain{kTextSize, false, PANGO_ALIGN_LEFT};
const typeset::TextStyle kBold{kTextSize, true, PANGO_ALIGN_LEFT};
const typeset::TextStyle kSmall{kSmallTextSize, false, PANGO_ALIGN_LEFT};

// A label 40 px wide would need 40 + 2 * 16 = 72 px and gets the minimum of 90; one of 80 px gets
// 112.
double ButtonWidth(PangoContext* context, const std::string& label) {
    return std::max(kMinButtonWidth,
                    typeset::TextBlock(context, label, kPlain).Width() + 2 * kButtonLabelRoom);
}

// The buttons in a row ending at the right margin, the first rightmost.
double ButtonsWidth(PangoContext* context, const std::vector<PlacedButton>& buttons) {
    double width = 0.0;
    // The gap is added only once a button has been counted, so it falls between buttons: three of
    // 90 px take 90 + 100 + 100 = 290 px. No buttons give 0.
    for (const PlacedButton& b : buttons)
        width += ButtonWidth(context, b.label) + (width > 0.0 ? kGap : 0.0);
    return width;
}

// Works leftward from right, the far edge of the first button. With right at 440 and two buttons
// of 90 px, the first stands at 350 and the second at 250, with the 10 px gap between them.
void PlaceButtons(PangoContext* context, std::vector<PlacedButton>& buttons, double right, double y) {
    for (PlacedButton& b : buttons) {
        b.width = ButtonWidth(context, b.label);
        right -= b.width;
        b.x = right;
        b.y = y;
        b.height = kButtonHeight;
        right -= kGap;
    }
}

// The window ends below what ends at y, with its buttons along its foot.
void PlaceFoot(PangoContext* context, std::vector<PlacedButton> buttons, double width, double y,
               HostDialogLayout& layout) {
    // The callers' y already includes a gap after the last text or field, so the buttons begin
    // kGap below y: for y = 150 the height is 208 and the buttons stand at 208 - 20 - 28 = 160.
    const double height = y + kGap + kButtonHeight + kMargin;
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);
    PlaceButtons(context, buttons, width - kMargin, height - kMargin - kButtonHeight);
    layout.buttons = std::move(buttons);
}

struct FormLine {
    std::string label;
    std::string value;
};

// The fields of a form begin where its widest label ends.
HostDialogLayout LayOutForm(PangoContext* context, const std::string& title,
                            const std::vector<FormLine>& lines, std::vector<PlacedButton> buttons) {
    double labelWidth = 0.0;
    for (const FormLine& line : lines)
        labelWidth = std::max(labelWidth, typeset::TextBlock(context, line.label, kPlain).Width());
    // All fields share this left edge, so they line up. With a widest label of 80 px, fields start
    // at 110 and, in a window 560 wide, are 560 - 20 - 110 = 430 px wide.
    const double fieldX = kMargin + labelWidth + kGap;
    const double width = std::max(kFileDialogWidth, ButtonsWidth(context, buttons) + 2 * kMargin);
    const double fieldWidth = width - kMargin - fieldX;

    HostDialogLayout layout;
    layout.title = title;
    double y = kTitleBarHeight + kMargin;
    for (const FormLine& line : lines) {
        // Wrapped to the field's width less its padding on both sides; the same padding is added
        // back to the height below.
        typeset::TextBlock value(context, line.value, kPlain, fieldWidth - 2 * kRowPadding);
        const double fieldHeight = std::max(kFieldHeight, value.Height() + 2 * kRowPadding);
        typeset::TextBlock label(context, line.label, kPlain);
        // Centred on the least field height, not on the grown one, so beside a value of several
        // lines the label stays near the top.
        const double labelY = y + (kFieldHeight - label.Height()) / 2.0;
        layout.fields.push_back(
            PlacedField{PlacedText{std::move(label), kPlain, kMargin, labelY},
                        PlacedText{std::move(value), kPlain, fieldX + kRowPadding, y + kRowPadding}, fieldX,
                        y, fieldWidth, fieldHeight});
        y += fieldHeight + kGap;
    }
    PlaceFoot(context, std::move(buttons), width, y, layout);
    return layout;
}

// A folder whose path text is empty is shown with the host's words for the current folder, so the
// field is not left blank.
std::string FolderShown(const IO::Location& folder) {
    const std::string path = screen::PathText(folder);
    return path.empty() ? Text(HostText::CurrentFolder) : path;
}

} // namespace

HostDialogLayout LayOutAlert(PangoContext* context, const screen::AlertView& alert) {
    std::vector<PlacedButton> buttons;
    for (short number = 1; number <= 3; ++number)
        if (alert.HasButton(number))
            buttons.push_back({number, alert.buttons[static_cast<std::size_t>(number - 1)].ToUTF8()});
    // Three buttons of 150 px take 470 px with their gaps, so the window becomes 510 px wide
    // instead of 460.
    const double width = std::max(kAlertWidth, ButtonsWidth(context, buttons) + 2 * kMargin);
    const double textWidth = width - 2 * kMargin;
    HostDialogLayout layout;
    layout.title = alert.title.ToUTF8();
    double y = kTitleBarHeight + kMargin;
    if (!alert.largeText.IsEmpty()) {
        typeset::TextBlock large(context, alert.largeText.ToUTF8(), kBold, textWidth);
        // The height is read before the block is moved into the layout, because a moved-from block
        // can no longer be relied on for it.
        const double height = large.Height();
        layout.texts.push_back(PlacedText{std::move(large), kBold, kMargin, y});
        y += height + kGap;
    }
    // An empty text takes neither a line nor a gap, so the small text moves up to the top when
    // there is no large one.
    if (!alert.smallText.IsEmpty()) {
        typeset::TextBlock small(context, alert.smallText.ToUTF8(), kSmall, textWidth);
        const double height = small.Height();
        layout.texts.push_back(PlacedText{std::move(small), kSmall, kMargin, y});
        y += height + kGap;
    }
    PlaceFoot(context, std::move(buttons), width, y, layout);
    return layout;
}

HostDialogLayout LayOutSaveDialog(PangoContext* context, const screen::SaveDialogView& dialog) {
    std::vector<FormLine> lines = {{Text(HostText::PictureNameLabel), dialog.name.ToUTF8()},
                                   {Text(HostText::PictureFolderLabel), FolderShown(dialog.folder)}};
    // Only the first filter is shown. Without filters the form has no type line and is shorter by
    // it.
    if (!dialog.filters.empty())
        lines.push_back({Text(HostText::PictureTypeLabel), dialog.filters.front().description.ToUTF8()});
    const std::string title = dialog.title.IsEmpty() ? Text(HostText::SaveTitle) : dialog.title.ToUTF8();
    return LayOutForm(context, title, lines,
                      {{1, Text(HostText::PictureSaveButton)}, {2, Text(HostText::PictureCancelButton)}});
}

HostDialogLayout LayOutFolderDialog(PangoContext* context, const screen::FolderDialogView& dialog) {
    const std::string title = dialog.title.IsEmpty() ? Text(HostText::FolderTitle) : dialog.title.ToUTF8();
    return LayOutForm(context, title, {{Text(HostText::PictureFolderLabel), FolderShown(dialog.folder)}},
                      {{1, Text(HostText::PictureChooseButton)}, {2, Text(HostText::PictureCancelButton)}});
}

} // namespace orva::pictures
