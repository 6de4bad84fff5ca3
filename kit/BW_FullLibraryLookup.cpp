// Finding a part of the suite's full library, with an alert when it cannot
// be found.
#include "BW_Dialog.hpp"
#include "BW_General.hpp"
#include "BW_LibPart.hpp"
#include "BW_Resource.hpp"

namespace {

// Common string 85: the alert when a part cannot be found.
const long sPartNotFoundString = 85;

bool BW_FullLibraryLookup_Result(long index, bool showAlert, const BW_String& alertText) {
    if (index >= 0)
        return true;
    if (!showAlert)
        return false;
    const BW_String text =
        alertText.length > 0 ? alertText : BW_Resource_GetCommonString(sPartNotFoundString);
    BW_Dialog::ShowAlert(BW_Dialog::Alert_Plain, BW_String(""), text, BW_String(""));
    return false;
}

} // namespace

bool BW_General::GetLPIdxFullLib(const BW_String& name, long& index, bool showAlert,
                                 const BW_String& alertText, API_LibTypeID type) {
    index = BW_LibPart::IndexFullLib(name, type);
    return BW_FullLibraryLookup_Result(index, showAlert, alertText);
}

bool BW_General::GetLPIdxFullLibNoCheckLibs(const BW_String& name, long& index, bool showAlert,
                                            const BW_String& alertText, API_LibTypeID type) {
    index = BW_LibPart::IndexFullLibNoCheckLibs(name, type);
    return BW_FullLibraryLookup_Result(index, showAlert, alertText);
}
