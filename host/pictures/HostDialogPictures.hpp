// Pictures of the windows the host lays out itself, around the texts the
// add-on gives: the alert and the save and folder dialogs. They are as
// large as their texts need, so nothing in them can be cut short.
#pragma once

#include "Canvas.hpp"
#include "screen/Views.hpp"

#include <pango/pango.h>

namespace orva::pictures {

Canvas PaintAlert(PangoContext* context, const screen::AlertView& alert);
// The host's words (labels, buttons) come in the host's language.
Canvas PaintSaveDialog(PangoContext* context, const screen::SaveDialogView& dialog);
Canvas PaintFolderDialog(PangoContext* context, const screen::FolderDialogView& dialog);

} // namespace orva::pictures
