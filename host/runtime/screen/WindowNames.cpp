/*
 * Builds the host's names for windows, quoted texts and item kinds out of HostText entries, so
 * wording and quotation marks are decided there. WindowName and Quoted fill in a pattern; KindName
 * picks a ready text.
 */
#include "screen/WindowNames.hpp"

#include "dg/Dialog.hpp"
#include "resources/HostTexts.hpp"

namespace orva::screen {

std::string Quoted(const std::string& text) {
    return Format(HostText::QuotedText, {text});
}

std::string WindowName(const dg::Dialog& window) {
    // The pattern receives the number first, then the title.
    return Format(HostText::WindowName, {std::to_string(window.ResourceNumber()), window.Title().ToUTF8()});
}

std::string KindName(dg::ItemKind kind) {
    // Without a default case, compilers that warn about unhandled enumerators can point out a new
    // kind.
    switch (kind) {
    case dg::ItemKind::Button:
        return Text(HostText::KindButton);
    case dg::ItemKind::Text:
        return Text(HostText::KindText);
    case dg::ItemKind::List:
        return Text(HostText::KindList);
    case dg::ItemKind::Icon:
        return Text(HostText::KindIcon);
    case dg::ItemKind::Separator:
        return Text(HostText::KindSeparator);
    case dg::ItemKind::Edit:
        return Text(HostText::KindEdit);
    case dg::ItemKind::IntEdit:
        return Text(HostText::KindIntEdit);
    case dg::ItemKind::RealEdit:
        return Text(HostText::KindRealEdit);
    case dg::ItemKind::CheckBox:
        return Text(HostText::KindCheckBox);
    case dg::ItemKind::Radio:
        return Text(HostText::KindRadio);
    case dg::ItemKind::PopUp:
        return Text(HostText::KindPopUp);
    case dg::ItemKind::GroupBox:
        return Text(HostText::KindGroupBox);
    }
    // Reached only by a value not listed above.
    return std::string();
}

} // namespace orva::screen
