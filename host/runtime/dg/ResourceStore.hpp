// The dialog and icon resources of every resource module the host knows,
// read from the module's resources folder (dialogs.txt, icons.txt).
#pragma once

#include "DG.hpp"
#include "dg/DialogResource.hpp"
#include "dg/IconResource.hpp"
#include "dg/ResourceError.hpp"

#include <map>
#include <string>
#include <vector>

namespace orva::dg {

class ResourceStore {
public:
    // Reads the folder's dialogs.txt and icons.txt for module, replacing
    // what the module had. A missing file gives no resources of its kind; a
    // faulty one gives none either and its error is added to errors. True
    // when no file was faulty.
    bool Load(GSResModule module, const std::string& folder, std::vector<ResourceError>& errors);
    void Set(GSResModule module, DialogResourceTable dialogs, IconResourceTable icons,
             const std::string& folder = std::string());
    // Forgets the module's resources and its language.
    void Forget(GSResModule module);

    // The language the module's fixed texts are shown in: the one set for
    // it, else the host's (HostLanguage()). -1 sets none.
    void SetLanguage(GSResModule module, int language);
    int Language(GSResModule module) const;

    const DialogResource* FindDialog(GSResModule module, short number) const;
    const IconResource* FindIcon(GSResModule module, short number) const;
    // The module's resources folder ("" when it has none).
    std::string Folder(GSResModule module) const;

private:
    struct Module {
        std::string folder;
        DialogResourceTable dialogs;
        IconResourceTable icons;
    };
    std::map<GSResModule, Module> modules_;
    std::map<GSResModule, int> languages_; // set apart: a reload keeps it
};

} // namespace orva::dg
