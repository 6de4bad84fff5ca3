// Where everything goes in the windows the host lays out itself around the
// texts the add-on gives: the alert and the save and folder dialogs. They are
// as large as their texts need, so nothing in them can be cut short. The
// pictures paint these layouts and the browser page places its elements
// by them, so both show the same window.
#pragma once

#include "TextBlock.hpp"
#include "screen/Views.hpp"

#include <pango/pango.h>

#include <string>
#include <vector>

namespace orva::pictures {

// Coordinates are the window's, its title bar included (the client area
// begins kTitleBarHeight down).
struct PlacedText {
    typeset::TextBlock block;
    typeset::TextStyle style;
    double x = 0.0;
    double y = 0.0;
};

struct PlacedButton {
    short number = 0; // the alert's button number, or 1, 2 for a dialog's confirm and cancel
    std::string label;
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    bool enabled = true;
};

// A label with its value in a white field beside it.
struct PlacedField {
    PlacedText label;
    PlacedText value;
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0; // the field
};

struct HostDialogLayout {
    int width = 0;
    int height = 0;
    std::string title;
    std::vector<PlacedText> texts; // an alert's large and small text
    std::vector<PlacedField> fields;
    std::vector<PlacedButton> buttons;
};

HostDialogLayout LayOutAlert(PangoContext* context, const screen::AlertView& alert);
// The host's words (labels, buttons) come in the host's language. Fields:
// the name, the folder and (with filters) the file type; button 1 saves,
// 2 cancels.
HostDialogLayout LayOutSaveDialog(PangoContext* context, const screen::SaveDialogView& dialog);
// Field: the folder; button 1 chooses, 2 cancels.
HostDialogLayout LayOutFolderDialog(PangoContext* context, const screen::FolderDialogView& dialog);

} // namespace orva::pictures
