// resource-references: what the resources name exists.
#include "StaticTest.hpp"

namespace orva::validate {

// Hands the resources read from the bundle to CheckResourceReferences, whose findings are the
// test's; the one test object is built at the first call and shared afterwards.
const ValidatorTest& ResourceReferencesTest() {
    static const StaticTest test(
        "resource-references", 2,
        "every icon a dialog names and every picture an icon names exists; with the kit's common table, "
        "the kit's dialogs and icons are there",
        [](const BundleFacts& bundle) {
            return CheckResourceReferences(ReadBundleResources(bundle.resources));
        });
    return test;
}

} // namespace orva::validate
