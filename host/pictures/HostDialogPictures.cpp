/*
 * Lays out and paints alerts and file dialogs in two passes: the texts are measured and their
 * heights summed to size the canvas, then everything is drawn into it. Texts run down from the
 * title bar, while the buttons are placed from the bottom right corner. The save and folder
 * dialogs only gather their texts and share PaintForm; an alert has a layout of its own. A spacing
 * changed in the measuring pass has to change in the drawing pass too, or texts and buttons no
 * longer meet as planned.
 */
#include "HostDialogPictures.hpp"

#include "Drawing.hpp"
#include "resources/HostTexts.hpp"
#include "screen/TextDrawing.hpp"

#include <algorithm>
#include <vector>

namespace orva::pictures {

namespace {

constexpr double kMargin = 20.0;
constexpr double kGap = 10.0;
constexpr double kButtonHeight = 28.0;
constexpr double kMinButtonWidth = 90.0;
constexpr double kButtonLabelRoom = 16.0; // on either side of a label
constexpr double kAlertWidth = 460.0;
constexpr double kFileDialogWidth = 560.0;
constexpr double kFieldHeight = 24.0;

const typeset::TextStyle kPlain{kTextSize, false, PANGO_ALIGN_LEFT};
const typeset::TextStyle kBold{kTextSize, true, PANGO_ALIGN_LEFT};
const typeset::TextStyle kSmall{kSmallTextSize, false, PANGO_ALIGN_LEFT};

struct Button {
    std::string label;
    bool enabled = true;
};

double ButtonWidth(PangoContext* context, const std::string& label) {
    // A label 40 px wide would need 72 px and so gets the minimum of 90; one of 80 px gets 112.
    return std::max(kMinButtonWidth,
                    typeset::TextBlock(context, label, kPlain).Width() + 2 * kButtonLabelRoom);
}

// The buttons in a row ending at the right margin, the first rightmost.
double ButtonsWidth(PangoContext* context, const std::vector<Button>& buttons) {
    double width = 0.0;
    // The gap is added before a button unless the width is still 0, as it is for the first: three
    // buttons of 90 px give 290. Without buttons the sum stays 0.
    for (const Button& b : buttons)
        width += ButtonWidth(context, b.label) + (width > 0.0 ? kGap : 0.0);
    return width;
}

void DrawButtons(cairo_t* cr, PangoContext* context, const std::vector<Button>& buttons, double right,
                 double y) {
    // Works leftwards from the right edge: with right at 440 and two buttons of 90 px, the first
    // starts at 350 and the second at 250. The widths come from ButtonWidth, as in ButtonsWidth,
    // so the row takes the room that was reserved for it.
    for (const Button& b : buttons) {
        const double width = ButtonWidth(context, b.label);
        right -= width;
        DrawButton(cr, context, right, y, width, kButtonHeight, b.label, b.enabled);
        right -= kGap;
    }
}

// A label with its value in a white field beside it; the fields of a form
// begin where its widest label ends.
struct FormLine {
    std::string label;
    std::string value;
};

Canvas PaintForm(PangoContext* context, const std::string& title, const std::vector<FormLine>& lines,
                 const std::vector<Button>& buttons) {
    double labelWidth = 0.0;
    for (const FormLine& line : lines)
        labelWidth = std::max(labelWidth, typeset::TextBlock(context, line.label, kPlain).Width());
    const double fieldX = kMargin + labelWidth + kGap;
    const double width = std::max(kFileDialogWidth, ButtonsWidth(context, buttons) + 2 * kMargin);
    // With a widest label of 80 px in a window of 560, the fields start at 110 and are 430 wide,
    // which leaves 424 for the value inside the padding.
    const double fieldWidth = width - kMargin - fieldX;
    std::vector<typeset::TextBlock> values;
    double height = kTitleBarHeight + kMargin;
    for (const FormLine& line : lines) {
        values.emplace_back(context, line.value, kPlain, fieldWidth - 2 * kRowPadding);
        height += std::max(kFieldHeight, values.back().Height() + 2 * kRowPadding) + kGap;
    }
    // The loop left one gap under the last field and this adds a second above the buttons. A
    // single field of 24 px gives 48 + 34 + 58 = 140, with the buttons at 92.
    height += kGap + kButtonHeight + kMargin;

    Canvas canvas(static_cast<int>(width), static_cast<int>(height));
    cairo_t* cr = canvas.Cr();
    DrawWindowFrame(cr, context, canvas.Width(), canvas.Height(), title);
    double y = kTitleBarHeight + kMargin;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Has to be the same formula as in the sum above, since the canvas height was computed
        // from it.
        const double fieldHeight = std::max(kFieldHeight, values[i].Height() + 2 * kRowPadding);
        const typeset::TextBlock label(context, lines[i].label, kPlain);
        // Centred on the height of a one-line field, not on this field's own, so that beside a
        // taller field the label stays near its top.
        DrawText(cr, label, kMargin, y + (kFieldHeight - label.Height()) / 2.0, kTextColour, 0, 0, width,
                 height);
        FillBox(cr, fieldX, y, fieldWidth, fieldHeight, kFieldColour);
        FrameBox(cr, fieldX, y, fieldWidth, fieldHeight, kButtonBorderColour);
        DrawText(cr, values[i], fieldX + kRowPadding, y + kRowPadding, kTextColour, 0, 0, width, height);
        y += fieldHeight + kGap;
    }
    DrawButtons(cr, context, buttons, width - kMargin, height - kMargin - kButtonHeight);
    return canvas;
}

std::string FolderShown(const IO::Location& folder) {
    const std::string path = screen::PathText(folder);
    return path.empty() ? Text(HostText::CurrentFolder) : path;
}

} // namespace

Canvas PaintAlert(PangoContext* context, const screen::AlertView& alert) {
    std::vector<Button> buttons;
    // An empty label means no button. The order is kept, so the first label that is not empty ends
    // up rightmost.
    for (const GS::UniString& label : alert.buttons)
        if (!label.IsEmpty())
            buttons.push_back({label.ToUTF8(), true});
    const double width = std::max(kAlertWidth, ButtonsWidth(context, buttons) + 2 * kMargin);
    const double textWidth = width - 2 * kMargin;
    const typeset::TextBlock large(context, alert.largeText.ToUTF8(), kBold, textWidth);
    const typeset::TextBlock small(context, alert.smallText.ToUTF8(), kSmall, textWidth);
    double height = kTitleBarHeight + kMargin;
    // An empty text takes neither height nor gap. The drawing below tests the same conditions,
    // which keeps y in step with this sum.
    if (!alert.largeText.IsEmpty())
        height += large.Height() + kGap;
    if (!alert.smallText.IsEmpty())
        height += small.Height() + kGap;
    height += kGap + kButtonHeight + kMargin;

    Canvas canvas(static_cast<int>(width), static_cast<int>(height));
    cairo_t* cr = canvas.Cr();
    DrawWindowFrame(cr, context, canvas.Width(), canvas.Height(), alert.title.ToUTF8());
    double y = kTitleBarHeight + kMargin;
    if (!alert.largeText.IsEmpty()) {
        DrawText(cr, large, kMargin, y, kTextColour, 0, 0, width, height);
        y += large.Height() + kGap;
    }
    if (!alert.smallText.IsEmpty())
        DrawText(cr, small, kMargin, y, kTextColour, 0, 0, width, height);
    DrawButtons(cr, context, buttons, width - kMargin, height - kMargin - kButtonHeight);
    return canvas;
}

Canvas PaintSaveDialog(PangoContext* context, const screen::SaveDialogView& dialog) {
    std::vector<FormLine> lines = {{Text(HostText::PictureNameLabel), dialog.name.ToUTF8()},
                                   {Text(HostText::PictureFolderLabel), FolderShown(dialog.folder)}};
    // One type is shown, the first filter's; without filters the form has just the name and the
    // folder.
    if (!dialog.filters.empty())
        lines.push_back({Text(HostText::PictureTypeLabel), dialog.filters.front().description.ToUTF8()});
    const std::string title = dialog.title.IsEmpty() ? Text(HostText::SaveTitle) : dialog.title.ToUTF8();
    return PaintForm(
        context, title, lines,
        {{Text(HostText::PictureSaveButton), true}, {Text(HostText::PictureCancelButton), true}});
}

Canvas PaintFolderDialog(PangoContext* context, const screen::FolderDialogView& dialog) {
    const std::string title = dialog.title.IsEmpty() ? Text(HostText::FolderTitle) : dialog.title.ToUTF8();
    return PaintForm(
        context, title, {{Text(HostText::PictureFolderLabel), FolderShown(dialog.folder)}},
        {{Text(HostText::PictureChooseButton), true}, {Text(HostText::PictureCancelButton), true}});
}

} // namespace orva::pictures
