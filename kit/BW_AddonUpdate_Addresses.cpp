/*
 * Works out the update server and web site addresses anew on each call, so a changed variable or
 * setting counts the next time. Both getters pass their own variable, key and default to one
 * chooser, and the server's address alone is then stripped of final slashes. Reading the setting
 * may load the suite-wide store from its file.
 */
#include "BW_AddonUpdate_Addresses.hpp"

#include "BW_AddonSettings.hpp"
#include "BW_URI.hpp"

#include <cstdlib>

const char BW_AddonUpdate_ServerKey[] = "UpdateServer";
const char BW_AddonUpdate_WebSiteKey[] = "WebSite";

namespace {

const char kDefaultServer[] = "https://update.orvasuite.example";
const char kDefaultWebSite[] = "https://www.orvasuite.example";

bool Addresses_IsEmpty(const BW_String& text) {
    return text.data == nullptr || text.length == 0;
}

// An address as it is sent: a URI, whatever a person wrote it with.
BW_String Addresses_AsURI(const BW_String& address) {
    const BW_String uri = BW_URI_FromIRI(address);
    // A conversion that yields no text leaves the address as it was written.
    return uri.data != nullptr ? uri : address;
}

// The environment variable, else the suite-wide setting, else the default.
BW_String Addresses_Choose(const char* variable, const char* key, const char* fallback) {
    const char* environment = std::getenv(variable);
    if (environment != nullptr && *environment != '\0')
        return Addresses_AsURI(BW_String(environment, BW_String::Encoding_UTF8));
    // A store that cannot be loaded reads as empty here, which leads to the default.
    const BW_String stored = BW_AddonSettings_Get(BW_AddonSettings_AllAddons, key, true);
    if (!Addresses_IsEmpty(stored))
        return Addresses_AsURI(stored);
    return BW_String(fallback);
}

} // namespace

BW_String BW_AddonUpdate_GetServerAddress() {
    BW_String address = Addresses_Choose("ORVA_UPDATE_SERVER", BW_AddonUpdate_ServerKey, kDefaultServer);
    // "http://host/" would otherwise give "http://host//update_plugins/...".
    unsigned int length = address.length;
    while (length > 0 && address.data[length - 1] == '/')
        --length;
    if (length == address.length)
        return address;
    if (length == 0)
        return BW_String(kDefaultServer);
    return address.Substring(0, length);
}

BW_String BW_AddonUpdate_GetWebSiteAddress() {
    return Addresses_Choose("ORVA_WEB_SITE", BW_AddonUpdate_WebSiteKey, kDefaultWebSite);
}
