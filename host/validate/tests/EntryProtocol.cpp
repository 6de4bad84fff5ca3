// entry-protocol: the four entry points and their results, a second load.
#include "AddonLoader.hpp"
#include "HostApi.hpp"
#include "HostUnderTest.hpp"
#include "ValidatorTest.hpp"
#include "resources/ResourceReader.hpp"

#include <iostream>

namespace orva::validate {

namespace {

// Application codes of other programs than the host: the add-on must not
// ask to be registered by them, nor write its name for them.
constexpr Int32 kOtherApplications[] = {0, 2, 3, -1};

// Loads the module anew for this one code and keeps to the order load, function table, phase,
// CheckEnvironment; no later entry point is called. A failed load or a refused table is told and
// ends the check for this code only, since the caller goes on to the next.
void CheckOtherApplication(const Job& job, Int32 code, Findings& found) {
    std::string error;
    // Declared first and so destroyed last: the table, the menus and the parameter block the
    // add-on works on are gone before the module is.
    const std::unique_ptr<AddonModule> module = AddonModule::Load(job.bundle, error);
    if (module == nullptr) {
        found.Fail("the module does not load: " + error);
        return;
    }
    StringResources strings;
    LoadStringResources(module->ResourcesPath(), strings, error); // a fault is bundle-layout's
    MenuRegistry menus;
    HostApi api(HostUnderTest::kResModule, std::move(strings), menus);
    if (const GSErrCode err = module->SetImportedFuncAddrs(api.Table()); err != NoError) {
        found.Fail("SetImportedFuncAddrs refused the host's function table (error " + std::to_string(err) +
                   ")");
        return;
    }
    api.SetPhase(AddonPhase::CheckEnvironment);
    API_EnvirParams envir{};
    envir.serverInfo.serverApplication = code;
    // A mark in both fields, since an add-on that wrote an empty name into an empty field would
    // look like one that wrote nothing.
    const GS::UniString untouched("(as the host left it)");
    envir.addOnInfo.name = untouched;
    envir.addOnInfo.description = untouched;
    // std::endl flushes, so this line is out before the call even if the add-on crashes in it.
    std::cout << "CheckEnvironment with application code " << code << std::endl;
    const API_AddonType type = module->Entries().checkEnvironment(&envir);
    const std::string call = "CheckEnvironment with the application code " + std::to_string(code);
    if (type != APIAddon_DontRegister)
        found.Fail(call + " answered " + std::to_string(static_cast<int>(type)) +
                   ": for any program but the host (code 1) it answers 0, so that it is left out");
    // Judged apart from the answer: an add-on that answers 0 but still fills in its name fails
    // here alone, and one that gets both wrong is told twice.
    if (envir.addOnInfo.name != untouched || envir.addOnInfo.description != untouched)
        found.Fail(call + " wrote its name or description: it writes nothing for another program");
}

// Compares by position, so the same menus in another order count as different. Both sizes are
// checked before the elements, which keeps the indexes into b in range; two empty lists are the
// same.
bool SameMenus(const std::vector<screen::MenuView>& a, const std::vector<screen::MenuView>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].number != b[i].number || a[i].title != b[i].title || a[i].items.size() != b[i].items.size())
            return false;
        for (std::size_t k = 0; k < a[i].items.size(); ++k)
            if (a[i].items[k].text != b[i].items[k].text || a[i].items[k].checked != b[i].items[k].checked)
                return false;
    }
    return true;
}

class EntryProtocol final : public ValidatorTest {
public:
    EntryProtocol()
        : ValidatorTest(
              "entry-protocol", 1,
              "CheckEnvironment answers 0 and writes nothing for another application, 2 with a name "
              "for the host; RegisterInterface, Initialize and FreeData answer 0; nothing is left on "
              "the run loop; a second load after FreeData starts the same") {}

    JobResult Run(const Job& job) const override;
};

} // namespace

// Asks for the other applications first, then runs two full starts and ends in one process. The
// first load gives the name and menus that the second is held against.
JobResult EntryProtocol::Run(const Job& job) const {
    JobResult result;
    Findings& found = result.findings;
    for (const Int32 code : kOtherApplications)
        CheckOtherApplication(job, code, found);

    std::string firstName;
    std::vector<screen::MenuView> firstMenus;
    bool leftTold = false;
    for (int load = 1; load <= 2; ++load) {
        const std::string when = load == 1 ? "" : "loaded again after FreeData: ";
        std::cout << (load == 1 ? "start" : "start again") << std::endl;
        // Lives for one turn of the loop, so the first host is destroyed before the second is
        // made.
        HostUnderTest host(job.bundle);
        std::string error;
        if (!host.Start(nullptr, error)) {
            found.Fail(when + error);
            // Without a start there is no session to read, and after a failed first load nothing
            // to compare a second with.
            break;
        }
        const AddonSession& session = *host.Session();
        const std::string name = session.Name().ToUTF8();
        // A name of 31 characters passes and one of 32 fails; an empty one is told as missing
        // instead.
        if (session.Name().IsEmpty())
            found.Fail(when + "CheckEnvironment wrote no name: the host has nothing to call the add-on");
        else if (session.Name().GetLength() > 31)
            found.Fail(when + "CheckEnvironment wrote a name of " +
                       std::to_string(session.Name().GetLength()) + " characters; the host keeps 31");
        if (session.Description().IsEmpty())
            found.Fail(when + "CheckEnvironment wrote no description");
        // Read before End, as are the session's name and the handlers, so that they show the
        // add-on while it is running.
        const std::vector<screen::MenuView> menus = host.Menus();
        for (const Menu& menu : host.Registry().Menus())
            if (!host.Registry().HasHandler(menu.owner, menu.resID))
                found.Fail(when + "menu " + std::to_string(menu.resID) + " “" + menu.title.ToUTF8() +
                           "” has no handler after Initialize: its items would do nothing");
        // The first load only records; the comparison is made at the second, where a different
        // check mark on a single item is enough to fail.
        if (load == 1) {
            firstName = name;
            firstMenus = menus;
            if (menus.empty())
                found.Note("RegisterInterface registered no menu: the add-on offers nothing to pick");
        } else if (name != firstName || !SameMenus(menus, firstMenus)) {
            found.Fail(when + "the add-on names itself or builds its menus otherwise than at its first load "
                              "(state that outlived FreeData?)");
        }
        const GSErrCode freeData = host.End();
        if (freeData != NoError)
            found.Fail(when + "FreeData answered " + std::to_string(freeData) + "; it answers 0");
        // Asked only after End, because until FreeData has run the add-on may still have things on
        // the run loop that it is about to remove.
        const std::string left = LeftOnRunLoop();
        // Told once for both loads, as what the first left behind could show up again after the
        // second.
        if (!left.empty() && !leftTold) {
            leftTold = true;
            found.Fail(when + "after FreeData the add-on left " + left +
                       " on the host's run loop: the host would call into a module that is gone");
        }
    }
    return result;
}

const ValidatorTest& EntryProtocolTest() {
    static const EntryProtocol test;
    return test;
}

} // namespace orva::validate
