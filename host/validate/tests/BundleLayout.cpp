// bundle-layout: the bundle's folders, its module and its resource files.
#include "StaticTest.hpp"

namespace orva::validate {

const ValidatorTest& BundleLayoutTest() {
    static const StaticTest test(
        "bundle-layout", 1,
        "NAME.bundle holds NAME.so (a shared object of this machine) and Resources/, whose string and "
        "dialog files load, with the lists of every family in every language the bundle has",
        [](const BundleFacts& bundle) {
            return CheckBundleLayout(bundle, ReadBundleResources(bundle.resources));
        });
    return test;
}

} // namespace orva::validate
