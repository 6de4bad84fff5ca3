/*
 * Puts up the one-button alert and the save dialog through the host, and builds the opening words
 * of an alert's message. Both dialogs convert the kit's strings as they hand them over. The first
 * SaveFile registers a single file type, cuts the default path into folder and name, and leaves
 * the dialog itself to the second, which works on ready-made locations and a list of type IDs.
 * Nothing is kept between calls.
 */
#include "BW_Dialog.hpp"

#include "BW_HostString.hpp"
#include "BW_Resource.hpp"
#include "DG.hpp"

namespace {

// Entry numbers in the common string table; they must stay in step with that table, since a wrong
// number shows another text.
enum : long {
    kEntryError = 10,
    kEntryWarning = 14,
    kEntryOK = 64,
};

// What the host makes of these lies with the host; the kit passes them on.
const short kFileTypeIcon = 145;
const short kExtensionAsTyped = 0;

// A zero-terminated text in encoding 2 as the host's 8-bit texts take it.
const char* Bytes(const BW_CString& text) {
    // A null string has no buffer, so the host gets an empty text instead of a null pointer.
    return text.data != nullptr ? text.data : "";
}

} // namespace

void BW_Dialog::ShowAlert(short kind, const BW_String& title, const BW_String& largeText,
                          const BW_String& smallText) {
    // The two empty strings are the labels of the second and third buttons, which leaves OK alone.
    DGAlert(kind, BW_HostString(title), BW_HostString(largeText), BW_HostString(smallText),
            BW_HostString(BW_Resource_GetCommonString(kEntryOK)), GS::UniString(), GS::UniString());
}

bool BW_Dialog::SaveFile(BW_Location& result, const BW_String& typeDescription, const BW_String& extension,
                         long fileTypeCode, const BW_String& title, const BW_String& defaultPath) {
    FTM::FileTypeManager manager("Module");
    // Both conversions are named locals because Bytes returns a pointer into them: a temporary
    // would be gone before type is built on the next lines.
    const BW_CString description = typeDescription.ToCStr(BW_String::Encoding_Default);
    const BW_CString extensions = extension.ToCStr(BW_String::Encoding_Default);
    const FTM::FileType type(Bytes(description), Bytes(extensions), FTM::FourCC("GSAC"),
                             static_cast<unsigned int>(fileTypeCode), kFileTypeIcon, nullptr, nullptr, true);
    BW_List<FTM::GeneralID> types;
    types.AddData(manager.AddType(type, FTM::RootGroup), BW_List_Append);

    if (defaultPath.data == nullptr)
        return SaveFile(result, nullptr, nullptr, title, &types, nullptr);

    // Only the last "/" divides: "Plans/Old/House.gsm" gives the folder "Plans/Old" and the name
    // "House.gsm". For "/House.gsm" the slash is at 0, so no folder is set and null is passed for
    // it below.
    const int slash = defaultPath.LastIndexOf('/');
    BW_Location file;
    BW_Location folder;
    if (slash < 0) {
        file.Set(defaultPath);
    } else {
        file.Set(defaultPath.Substring(static_cast<unsigned int>(slash + 1)));
        if (slash > 0)
            folder.Set(defaultPath.Substring(0, static_cast<unsigned int>(slash)));
    }
    // Nothing after the "/" still passes an empty name.
    if (file.data == nullptr)
        file.Set(BW_String(""));
    return SaveFile(result, &file, folder.length > 0 ? &folder : nullptr, title, &types, nullptr);
}

bool BW_Dialog::SaveFile(BW_Location& result, const BW_Location* defaultFile,
                         const BW_Location* defaultFolder, const BW_String& title,
                         BW_List<FTM::GeneralID>* fileTypes, long* selectedType) {
    DG::FileDialog dialog(DG::FileDialog::Save);
    if (fileTypes != nullptr)
        for (long i = 0; i < fileTypes->count; ++i)
            dialog.AddFilter((*fileTypes)[i], kExtensionAsTyped);
    if (title.length > 0)
        dialog.SetTitle(BW_HostString(title));
    // The folder first: preselecting the file must not open another one.
    if (defaultFolder != nullptr)
        dialog.SetFolder(*defaultFolder);
    if (defaultFile != nullptr)
        dialog.SelectFile(*defaultFile, true);
    // Returning here, before either output is written, is what keeps the caller's values on
    // cancel.
    if (!dialog.Invoke())
        return false;
    result.Set(dialog.GetSelectedFile(0));
    // Filters were added in list order, so the selected one corresponds to a position in
    // fileTypes.
    if (selectedType != nullptr)
        *selectedType = static_cast<long>(dialog.GetSelectedFilter());
    return true;
}

BW_String BW_Dialog::SetPrefixString(const BW_String& text, bool wordChoice, const BW_String& separator,
                                     bool lowerFirst) {
    BW_String result("");
    if (text.data == nullptr || separator.data == nullptr)
        return result;
    // With an English table, "File missing", wordChoice, ": " and lowerFirst give "Error: file
    // missing".
    result = BW_Resource_GetCommonString(wordChoice ? kEntryError : kEntryWarning);
    result += separator;
    // An empty but non-null text skips this and yields just the word and the separator.
    if (text.length > 0) {
        const BW_String first = text.Substring(0, 1);
        result += lowerFirst ? first.ToLowerCase() : first.ToUpperCase();
        result += text.Substring(1);
    }
    return result;
}
