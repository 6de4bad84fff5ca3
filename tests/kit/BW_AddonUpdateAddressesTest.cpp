// The update service's two addresses: the compiled default, replaced by the
// suite-wide settings, replaced in turn by the environment.
#include "BW_AddonSettings.hpp"
#include "BW_AddonUpdate_Addresses.hpp"
#include "KitPaths.hpp"
#include "ScopedUpdateServer.hpp"
#include "SettingsFolder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// No value removes the variable, while an empty string leaves it set but empty; the table has a
// case for each.
void SetOrUnset(const char* name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

TEST(UpdateAddressesTest, TheEnvironmentBeatsTheSuitesSettingsWhichBeatTheDefault) {
    struct Case {
        const char* name;
        std::optional<std::string> environment;
        // When empty, no file is written at all, unlike a file whose values are empty.
        std::string suiteWide; // the suite's settings file
        std::string server;
        std::string webSite;
    };
    const Case cases[] = {
        {"nothing set", std::nullopt, "", "https://update.orvasuite.example",
         "https://www.orvasuite.example"},
        {"the suite's settings", std::nullopt,
         "$UpdateServer: http://127.0.0.1:8080\n$WebSite: https://www.orvasuite.example/fr/\n",
         "http://127.0.0.1:8080", "https://www.orvasuite.example/fr/"},
        {"the environment", "http://127.0.0.1:9000",
         "$UpdateServer: http://127.0.0.1:8080\n$WebSite: http://a/\n", "http://127.0.0.1:9000",
         "http://127.0.0.1:9000"},
        {"empty values count as none", "", "$UpdateServer: \n$WebSite: \n",
         "https://update.orvasuite.example", "https://www.orvasuite.example"},
        // Paths begin with "/": a base that ends with one would double it.
        {"final slashes of the server go", "http://127.0.0.1:9000/mirror//", "",
         "http://127.0.0.1:9000/mirror", "http://127.0.0.1:9000/mirror//"},
        {"a server of slashes only", "///", "", "https://update.orvasuite.example", "///"},
    };
    // Stands outside the loop and before the first change, so that it also covers a failed
    // ASSERT_TRUE, which leaves the test early.
    const ScopedUpdateServer restored; // the variables come back as they were
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps one case's file from reaching the next.
        SettingsFolder settings;
        if (!c.suiteWide.empty()) {
            ASSERT_TRUE(settings.WriteSuiteWide(c.suiteWide));
        }
        // The folder has to be written and in use before the load, which reads the settings from
        // it.
        settings.UseHere();
        BW_AddonSettings_Load(BW_AddonSettings_AllAddons, false);
        SetOrUnset("ORVA_UPDATE_SERVER", c.environment);
        SetOrUnset("ORVA_WEB_SITE", c.environment);

        // For "///" nothing is left after trimming, so the default server is expected.
        EXPECT_EQ(Utf8(BW_AddonUpdate_GetServerAddress()), c.server);
        EXPECT_EQ(Utf8(BW_AddonUpdate_GetWebSiteAddress()), c.webSite);
    }
}

} // namespace
