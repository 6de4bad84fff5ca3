// The page module's one export.
#include "PageModule.hpp"
#include "WebSession.hpp"

namespace {

// The caller owns the session and can delete it through PageSession's virtual destructor.
orva::web::PageSession* CreateSession(std::ostream& transcript) {
    return new orva::web::WebSession(transcript);
}

} // namespace

// C linkage keeps the symbol's name equal to kPageModuleEntrySymbol.
extern "C" __attribute__((visibility("default"))) const orva::web::PageModuleEntry* orva_web_page_module() {
    static const orva::web::PageModuleEntry sEntry{ORVA_HOST_VERSION, &CreateSession};
    return &sEntry;
}
