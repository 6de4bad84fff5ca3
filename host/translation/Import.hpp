// Bringing translations back into an add-on's resource files: each
// translation that differs from the language's text is checked against the
// catalogue (the international text it was made from, its placeholders,
// the host's limit for its entry, characters a resource file cannot keep)
// and written in place of the old text, or as a new line beside the
// language's other texts; every other byte of every file stays as it was.
// Any refusal refuses the whole import: nothing is written.
#pragma once

#include "Catalogue.hpp"
#include "ResourceFolder.hpp"
#include "Translations.hpp"

#include <string>
#include <vector>

namespace orva::translation {

struct FileChange {
    std::string name; // "strings/fra.txt"
    std::string path;
    std::string bytes; // the file's new content
};

struct ImportCount {
    std::string file;
    int language = -1;
    int changed = 0;
    int added = 0;
    int fuzzy = 0;   // marked for review: left out
    int unknown = 0; // no text of the add-on: left out
};

struct ImportPlan {
    std::vector<std::string> refusals; // "fra.po:12: 32530:13: …"
    std::vector<std::string> notes;    // what was left out, and why
    std::vector<ImportCount> counts;   // one per file, in the order given
    std::vector<FileChange> changes;   // the files to write, in name order
};

ImportPlan PlanImport(const ResourceFolder& resources, const Catalogue& catalogue,
                      const std::vector<TranslationFile>& files);

// Writes each changed file in one step (a new file renamed over the old).
// False with why at the first file that cannot be written.
bool WriteChanges(const ImportPlan& plan, std::string& error);

} // namespace orva::translation
