// The addresses of the update server and of the web site: the compiled
// default, the suite-wide settings key over it, the environment variable
// over both; the server's without a final "/". The suite's settings file
// is a real one in a scratch settings folder.
#include "BW_AddonUpdate_Addresses.hpp"
#include "BW_AddonSettings.hpp"
#include "BW_SettingsFormat.hpp"

#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const char kSuiteFile[] = "OrvaPlugins.cfg";

// The bytes of a text in UTF-8, as the variables are read.
std::string Bytes(const BW_String& s) {
    if (s.data == nullptr)
        return "<null>";
    const BW_CString c = s.ToCStr(BW_String::Encoding_UTF8);
    return c.length == 0 ? std::string() : std::string(c.data, c.length - 1);
}

std::string Swapped(std::string plain) {
    BW_SettingsFormat_SwapNibbles(plain.data(), plain.size());
    return plain;
}

struct Address {
    const char* name;
    const char* key;
    const char* variable;
    BW_String (*get)();
    const char* fallback;
    bool dropsFinalSlash; // the server's paths are appended to it
};

const Address kAddresses[] = {
    {"update server", "UpdateServer", "ORVA_UPDATE_SERVER", BW_AddonUpdate_GetServerAddress,
     "https://update.orvasuite.example", true},
    {"web site", "WebSite", "ORVA_WEB_SITE", BW_AddonUpdate_GetWebSiteAddress,
     "https://www.orvasuite.example", false},
};

TEST(AddressTest, TheVariableOverridesTheSettingWhichOverridesTheDefault) {
    struct Case {
        const char* name;
        const char* stored;                      // the key's value in the suite's file, nullptr: no key
        const char* variable;                    // nullptr: not set
        const char* expected;                    // nullptr: the default
        const char* expectedWithSlash = nullptr; // for an address that keeps the final "/"
    } cases[] = {
        {"neither", nullptr, nullptr, nullptr},
        {"the setting", "http://mirror.example:8080", nullptr, "http://mirror.example:8080"},
        {"the variable over the setting", "http://mirror.example:8080", "http://127.0.0.1:9",
         "http://127.0.0.1:9"},
        {"the variable alone", nullptr, "https://127.0.0.1:9/orva", "https://127.0.0.1:9/orva"},
        {"an empty variable counts as not set", "http://mirror.example", "", "http://mirror.example"},
        {"an empty setting counts as not set", "", nullptr, nullptr},
        {"the final slashes", nullptr, "http://127.0.0.1:9//", "http://127.0.0.1:9", "http://127.0.0.1:9//"},
        {"a slash inside stays", "http://mirror.example/suite/", nullptr, "http://mirror.example/suite",
         "http://mirror.example/suite/"},
        {"the variable as UTF-8, sent as a URI", nullptr, "http://h\xc3\xb4te.example/caf\xc3\xa9",
         "http://h%C3%B4te.example/caf%C3%A9"},
        // The settings file holds one byte a character, in the default 8-bit encoding.
        {"a letter beyond ASCII in the setting", "http://caf\xe9.example/", nullptr,
         "http://caf%C3%A9.example", "http://caf%C3%A9.example/"},
        {"Cyrillic in the variable", nullptr, "http://\xd0\xbf\xd1\x80.\xd1\x80\xd1\x84",
         "http://%D0%BF%D1%80.%D1%80%D1%84"},
        {"ASCII stays byte for byte", nullptr, "http://127.0.0.1:9/a%2fb c", "http://127.0.0.1:9/a%2fb c"},
    };
    for (const Address& address : kAddresses) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(address.name) + ": " + c.name);
            ScratchFolder folder;
            ::setenv("ORVA_SETTINGS_DIR", folder.Path().c_str(), 1);
            if (c.stored != nullptr) {
                // The other address's key beside it must not be taken instead.
                const std::string other = address.key == std::string("WebSite") ? "UpdateServer" : "WebSite";
                ASSERT_TRUE(folder.Write(kSuiteFile, Swapped("$" + other + ": http://other.example\n$" +
                                                             address.key + ": " + c.stored + "\n")));
            }
            BW_AddonSettings_Load(BW_AddonSettings_AllAddons, false);
            if (c.variable != nullptr)
                ::setenv(address.variable, c.variable, 1);
            else
                ::unsetenv(address.variable);

            const char* expected =
                !address.dropsFinalSlash && c.expectedWithSlash != nullptr ? c.expectedWithSlash : c.expected;
            EXPECT_EQ(Bytes(address.get()), expected != nullptr ? expected : address.fallback);
            ::unsetenv(address.variable);
        }
    }
}

TEST(AddressTest, TheSettingIsReadFromTheSuitesStoreNotTheAddonsOwn) {
    ScratchFolder folder;
    ::setenv("ORVA_SETTINGS_DIR", folder.Path().c_str(), 1);
    ::unsetenv("ORVA_UPDATE_SERVER");
    ASSERT_TRUE(folder.Write("OrvaSuiteLibrary_220.cfg", Swapped("$UpdateServer: http://own.example\n")));
    BW_AddonSettings_Load(BW_AddonSettings_ThisAddon, false);
    BW_AddonSettings_Load(BW_AddonSettings_AllAddons, false);
    EXPECT_EQ(Bytes(BW_AddonUpdate_GetServerAddress()), kAddresses[0].fallback);
}

} // namespace
