// bundle-exports: what the module shows the host.
#include "StaticTest.hpp"

namespace orva::validate {

const ValidatorTest& BundleExportsTest() {
    static const StaticTest test("bundle-exports", 1,
                                 "the module exports exactly GetExportedFuncAddrs and SetImportedFuncAddrs",
                                 CheckBundleExports);
    return test;
}

} // namespace orva::validate
