// Ready-made dialogs on the host's dialog manager: the one-button alert, the
// save-file dialog, and the sentence that begins an alert's message.
#pragma once

#include "BW_List.hpp"
#include "BW_Location.hpp"
#include "BW_String.hpp"
#include "FTM.hpp"

class BW_Dialog {
public:
    // The kind of alert every alert of the add-on is: a plain one, without
    // the host's information, warning or error picture.
    enum { Alert_Plain = -1 };

    // A modal alert with one button labelled with the common table's "OK"
    // (entry 64); returns when the user has closed it. Every alert of the
    // add-on is an Alert_Plain; a single message goes as the large text.
    static void ShowAlert(short kind, const BW_String& title, const BW_String& largeText,
                          const BW_String& smallText);

    // The save dialog for one file type (description, extension without the
    // dot, four-character type code). defaultPath is "FOLDER/NAME" or a bare
    // name: the dialog opens on the folder, when there is one, and offers the
    // name; the null string offers neither. True, with result set to the
    // chosen file, when the user confirmed; false, leaving result alone, when
    // they cancelled or the dialog could not be shown. The name is not
    // checked: callers check the extension themselves.
    static bool SaveFile(BW_Location& result, const BW_String& typeDescription, const BW_String& extension,
                         long fileTypeCode, const BW_String& title, const BW_String& defaultPath);
    // The save dialog for the file types of a list, offered in its order
    // (none: no filter). The dialog opens on defaultFolder and offers
    // defaultFile, each when given; an empty title leaves the host's own.
    // On confirmation selectedType, when given, receives the index of the
    // filter in use; on cancel result and selectedType stay as they were.
    static bool SaveFile(BW_Location& result, const BW_Location* defaultFile,
                         const BW_Location* defaultFolder, const BW_String& title,
                         BW_List<FTM::GeneralID>* fileTypes, long* selectedType);

    // The common table's "Error" (wordChoice) or "Warning", then separator,
    // then text with its first character in lower case (lowerFirst) or
    // upper case, the rest unchanged. A null text or a null separator gives
    // the empty string.
    static BW_String SetPrefixString(const BW_String& text, bool wordChoice, const BW_String& separator,
                                     bool lowerFirst);
};
