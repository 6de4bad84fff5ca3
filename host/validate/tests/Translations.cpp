// translations: every text translated.
#include "StaticTest.hpp"

namespace orva::validate {

const ValidatorTest& TranslationsTest() {
    // Built at the first call and shared by all later ones; the check reads the text resources
    // anew from the bundle it is given.
    static const StaticTest test(
        "translations", 2,
        "every entry of every string list, every fixed text of the dialogs and icons, in every language "
        "the bundle has",
        [](const BundleFacts& bundle) { return CheckTranslations(ReadBundleResources(bundle.resources)); });
    return test;
}

} // namespace orva::validate
