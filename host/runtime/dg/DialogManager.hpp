// The process's one dialog manager: opens dialogs from the resource store,
// runs modal ones until their user closes them, keeps modeless ones open
// across calls, sends the callbacks their messages and tells the user at
// the screen what to show.
#pragma once

#include "DG.hpp"
#include "dg/Dialog.hpp"
#include "dg/ResourceStore.hpp"
#include "screen/Action.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orva::dg {

class DialogManager {
public:
    static DialogManager& Get();

    ResourceStore& Resources() { return resources_; }
    // The language of module's resources from now on (-1: the host's
    // again); the module's open dialogs show their fixed texts in it.
    void SetModuleLanguage(GSResModule module, int language);

    short RunModal(GSResModule resModule, short resId, GSResModule iconModule, DGDialCallBack callback,
                   DGUserData userData);
    short OpenModeless(GSResModule resModule, short resId, GSResModule iconModule, DGDialCallBack callback,
                       DGUserData userData);
    void ShowModeless(short id);
    void CloseModeless(short id);

    // An open dialog (also one not shown yet), or null.
    Dialog* Find(short id);
    const Dialog* Find(short id) const;
    // The modal dialog on top, or null.
    const Dialog* TopModal() const;
    // Shown windows, front first: the modal dialogs from the top down, then
    // the modeless ones, the latest shown first.
    std::vector<const Dialog*> ShownWindows() const;

    // Carries out a user's action on a window; false with the reason (in
    // the host's language) when it cannot be done.
    bool Deliver(const screen::Action& action, std::string& reason);

    // Tells the user of every shown window that changed since it was last
    // told. Unless forced, windows in the middle of a change (between
    // DGBeginMoveGrowItems and DGEndMoveGrowItems, or with a list's drawing
    // off) wait.
    void Flush(bool force);

    // Alerts and the save and folder dialogs are modal windows too: while one
    // is up the run loop turns in the modal mode.
    class ModalWindowScope {
    public:
        ModalWindowScope();
        ~ModalWindowScope();
        ModalWindowScope(const ModalWindowScope&) = delete;
        ModalWindowScope& operator=(const ModalWindowScope&) = delete;
    };
    bool ModalWindowUp() const { return !modalStack_.empty() || otherModalWindows_ > 0; }

private:
    short NewId();
    std::shared_ptr<Dialog> Open(bool modal, GSResModule resModule, short resId, GSResModule iconModule,
                                 DGDialCallBack callback, DGUserData userData);
    short Dispatch(Dialog& dialog, short message, short item);
    // Sends DG_MSG_CLOSE and forgets the dialog.
    void Close(std::shared_ptr<Dialog> dialog, short item); // by value: it may be the map's own entry
    bool Click(Dialog& dialog, short item, std::string& reason);
    bool SelectRow(Dialog& dialog, short item, short row, std::string& reason);
    bool Type(Dialog& dialog, short item, const std::string& typed, std::string& reason);
    bool Check(Dialog& dialog, short item, bool checked, std::string& reason);
    bool Choose(Dialog& dialog, short item, short row, const std::string& text, std::string& reason);

    ResourceStore resources_;
    std::map<short, std::shared_ptr<Dialog>> open_;
    std::vector<short> modalStack_;       // bottom first
    std::vector<short> modelessOrder_;    // front first, shown ones only
    std::map<short, unsigned long> told_; // revision the user last saw
    short lastId_ = 0;
    int otherModalWindows_ = 0;
};

} // namespace orva::dg
