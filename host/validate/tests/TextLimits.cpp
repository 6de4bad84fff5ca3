// text-limits: no text empty or too long for the host.
#include "StaticTest.hpp"

namespace orva::validate {

const ValidatorTest& TextLimitsTest() {
    static const StaticTest test(
        "text-limits", 2, "no empty entry, none beyond the host's 255 UTF-16 units",
        [](const BundleFacts& bundle) { return CheckTextLimits(ReadBundleResources(bundle.resources)); });
    return test;
}

} // namespace orva::validate
