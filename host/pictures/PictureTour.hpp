// How the picture maker reaches an add-on's windows, in each language. The
// menus of every add-on are explored as the validator explores them (see
// MenuExploration). The library add-on also plays its own tour first, the
// windows of its update check in each outcome of the server: each part of
// the tour starts the add-on afresh (a settings folder of its own holding
// only the language and the automatic check switched off) and plays one of
// the scripts of tour/ as a user would, through the menu, while a
// PictureUser draws what appears. Checks for updates are answered by a
// loopback server: in the part's outcome, and in turn (update available,
// up to date, 404) while the menus are explored. The add-on runs from a
// copy of its bundle in a scratch folder, without the guides beside it.
#pragma once

#include "LoopbackUpdateServer.hpp"
#include "PictureBook.hpp"

#include <string>
#include <vector>

namespace orva::pictures {

struct TourPart {
    std::string name;
    LoopbackUpdateServer::Outcome outcome;
    // The script; "@MENU@" stands for the number of the menu the add-on
    // registered (that of its language, 32500 + the language's index, or of
    // the language it falls back to).
    std::string script;
};

// The parts, in the order of the pictures' rows.
const std::vector<TourPart>& LibraryTour();

class PictureTour {
public:
    PictureTour(std::string bundle, PictureBook& book) : bundle_(std::move(bundle)), book_(book) {}

    // languages: indices (0 ita … 6 rus). False with a reason (the part,
    // the language and what went wrong, with the script's transcript) when
    // the add-on cannot be started or a script does not hold.
    bool Run(const std::vector<int>& languages, std::string& error);
    // As the add-on names itself (after Run).
    const std::string& AddonName() const { return addonName_; }
    // What the exploration met that a user should not, one line each.
    const std::vector<std::string>& Met() const { return met_; }

private:
    bool RunPart(const TourPart& part, int language, const std::string& bundle, const std::string& scratch,
                 const LoopbackUpdateServer& server, std::string& error);
    bool Explore(int language, const std::string& bundle, const std::string& scratch,
                 const LoopbackUpdateServer& server, std::string& error);

    std::string bundle_;
    PictureBook& book_;
    std::string addonName_;
    std::vector<std::string> met_;
};

// The library add-on, whose tour is played: as its identity record names it.
constexpr const char kLibraryAddonName[] = "OrvaSuiteLibrary";

} // namespace orva::pictures
