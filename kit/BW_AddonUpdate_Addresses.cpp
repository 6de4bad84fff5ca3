#include "BW_AddonUpdate_Addresses.hpp"

#include "BW_AddonSettings.hpp"

#include <cstdlib>

const char BW_AddonUpdate_ServerKey[] = "UpdateServer";
const char BW_AddonUpdate_WebSiteKey[] = "WebSite";
const char BW_AddonUpdate_ServerVariable[] = "ORVA_UPDATE_SERVER";
const char BW_AddonUpdate_WebSiteVariable[] = "ORVA_WEB_SITE";

namespace {

const char kDefaultServer[] = "http://www.bellwinfactory.com";
const char kDefaultWebSite[] = "http://www.bellwinfactory.com";

// The value without blanks around it and without "/" at its end; false
// when nothing is left.
bool BW_AddonUpdate_CleanAddress(BW_String& value) {
    if (value.data == nullptr)
        return false;
    value = value.THIS_Trim(true, true, true);
    unsigned int length = value.length;
    while (length > 0 && value.UCharAt(length - 1) == '/')
        --length;
    if (length == 0)
        return false;
    if (length < value.length)
        value = value.Substring(0, length);
    return true;
}

BW_String BW_AddonUpdate_Address(const char* fallback, const char* key, const char* variable) {
    // An address is handed to the system in encoding 2, where every byte is
    // one character both ways: the variable's bytes arrive there unchanged.
    const char* fromEnvironment = std::getenv(variable);
    if (fromEnvironment != nullptr) {
        BW_String value(fromEnvironment, BW_String::Encoding_Default);
        if (BW_AddonUpdate_CleanAddress(value))
            return value;
    }
    BW_String value;
    if (BW_AddonSettings_Get(BW_AddonSettings_AllAddons, BW_String(key), &value, true) &&
        BW_AddonUpdate_CleanAddress(value))
        return value;
    return BW_String(fallback);
}

} // namespace

BW_String BW_AddonUpdate_GetServerAddress() {
    return BW_AddonUpdate_Address(kDefaultServer, BW_AddonUpdate_ServerKey, BW_AddonUpdate_ServerVariable);
}

BW_String BW_AddonUpdate_GetWebSiteAddress() {
    return BW_AddonUpdate_Address(kDefaultWebSite, BW_AddonUpdate_WebSiteKey, BW_AddonUpdate_WebSiteVariable);
}
