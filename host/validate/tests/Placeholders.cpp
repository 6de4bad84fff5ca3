// placeholders: the same placeholders in every language.
#include "StaticTest.hpp"

namespace orva::validate {

// Wraps CheckPlaceholders as a static test: it reads the bundle's resources from its facts and
// returns what the check finds, without starting the add-on here.
const ValidatorTest& PlaceholdersTest() {
    static const StaticTest test(
        "placeholders", 2,
        "each entry has the same printf-style placeholders (%d, %1$s, ...) and the same upper-case "
        "placeholder words (ADDONNAME, ...) in every language",
        [](const BundleFacts& bundle) { return CheckPlaceholders(ReadBundleResources(bundle.resources)); });
    return test;
}

} // namespace orva::validate
