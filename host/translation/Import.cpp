/*
 * Plans an import in memory, then writes it. PlanImport passes the translation files through the
 * planner's Check, which gathers refusals, notes and counts and queues the accepted texts. If
 * nothing was refused, the queue becomes byte edits, and each changed file is built from its edits
 * and read back before it enters the plan. The offsets of the edits count in the bytes as loaded,
 * so they are gathered for all texts first and applied together. WriteChanges then puts the
 * planned bytes on disk.
 */
#include "Import.hpp"

#include "Placeholders.hpp"
#include "TextEdits.hpp"
#include "dg/DialogResourceReader.hpp"
#include "resources/LineReader.hpp"

#include "GSRoot.hpp"
#include "IO.hpp"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <tuple>

namespace orva::translation {

namespace {

// One text to write: the entry, the language and the new text.
struct Change {
    // Points into the catalogue given to Check, whose entries must not move until the plan is
    // finished.
    const CatalogueEntry* entry = nullptr;
    int language = -1;
    std::string text;
};

std::string Quoted(const std::string& text) {
    constexpr std::size_t kMostBytes = 60;
    if (text.size() <= kMostBytes)
        return "“" + text + "”";
    // Steps back over UTF-8 continuation bytes so that no character is split: with a three-byte
    // character at bytes 59 to 61, the cut moves from 60 to 59 and leaves the character out.
    std::size_t cut = kMostBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return "“" + text.substr(0, cut) + "…”";
}

// What a resource file cannot keep, or "" when it can keep the text.
std::string UnfitCharacter(const std::string& text) {
    if (!IsValidUtf8(text))
        return "bytes that are not UTF-8";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A carriage return counts as a control character too, so a text with CR LF line breaks is
        // refused.
        if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F) {
            static const char kDigits[] = "0123456789ABCDEF";
            // The byte is below 0x80 here, so two digits after "00" are enough: 0x1B gives U+001B.
            return std::string("the control character U+00") + kDigits[byte >> 4] + kDigits[byte & 0xF] +
                   " (a text keeps line breaks and tabs only)";
        }
    }
    return std::string();
}

// The spaces and tabs that begin the span's line, so that a new line beside it lines up with it.
std::string Indentation(const std::string& bytes, const TextSpan& span) {
    std::size_t end = span.lineBegin;
    while (end < span.lineEnd && (bytes[end] == ' ' || bytes[end] == '\t'))
        ++end;
    return bytes.substr(span.lineBegin, end - span.lineBegin);
}

// A new line after the anchor's line, or before it.
TextEdit LineAfter(const std::string& bytes, const TextSpan& anchor, const std::string& line) {
    const std::string eol = LineEndOf(bytes);
    // Here the line break has to come first, or the new text would run on in the anchor's own
    // line.
    if (anchor.nextLine == anchor.lineEnd) // the file's last line has no end of its own
        return {anchor.nextLine, anchor.nextLine, eol + line};
    return {anchor.nextLine, anchor.nextLine, line + eol};
}

TextEdit LineBefore(const std::string& bytes, const TextSpan& anchor, const std::string& line) {
    return {anchor.lineBegin, anchor.lineBegin, line + LineEndOf(bytes)};
}

// Holds references to the resources and the plan, so both must outlive it. Call Check for every
// file, then MakeEdits once, then Finish: a second MakeEdits would queue the same edits again.
class Planner {
public:
    Planner(const ResourceFolder& resources, ImportPlan& plan) : resources_(resources), plan_(plan) {}

    void Check(const Catalogue& catalogue, const TranslationFile& file) {
        ImportCount count;
        count.file = file.name;
        count.language = file.language;
        // Two files of one language could bring different texts for the same entry, and both edits
        // would replace the same bytes.
        const auto earlier = byLanguage_.find(file.language);
        if (earlier != byLanguage_.end()) {
            plan_.refusals.push_back(file.name + ": a second file for " + LanguageSuffix(file.language) +
                                     " (" + earlier->second + " is one); import them one at a time");
            return;
        }
        // Noted before the international language is sorted out, so a second international file is
        // refused and not merely left out.
        byLanguage_[file.language] = file.name;
        if (file.language == kInternationalLanguage) {
            plan_.notes.push_back(file.name +
                                  ": left out: the international texts are the source of the others; change "
                                  "them in the resource files");
            plan_.counts.push_back(count);
            return;
        }
        std::string firstUnknown;
        for (const Translation& t : file.translations) {
            const std::string at = file.name + ":" + std::to_string(t.line) + ": " + t.context + ": ";
            const CatalogueEntry* entry = catalogue.Find(t.context);
            if (entry == nullptr) {
                // Told once a file: a bundle's file holds the kit's texts too,
                // which an add-on's own resources folder does not.
                if (count.unknown++ == 0)
                    firstUnknown = at;
                continue;
            }
            if (t.text.empty())
                continue; // not translated: the language's text, if any, stays
            // Comes after the test for an empty text, so an empty fuzzy entry is not counted, and
            // before the checks below, so a fuzzy text never refuses the import.
            if (t.fuzzy) {
                ++count.fuzzy;
                continue;
            }
            // The translation was made from another wording of the source, so its meaning may no
            // longer fit.
            if (t.source != entry->international) {
                plan_.refusals.push_back(at + "the international text is now " +
                                         Quoted(entry->international) + ", not " + Quoted(t.source) +
                                         ": merge the file with a new export first (msgmerge)");
                continue;
            }
            const std::optional<std::string>& current = entry->own[static_cast<std::size_t>(file.language)];
            // A text the language already has is passed over before the checks that follow, so it
            // cannot refuse the import even if it would fail one of them.
            if (current && *current == t.text)
                continue;
            const std::string unfit = UnfitCharacter(t.text);
            if (!unfit.empty()) {
                plan_.refusals.push_back(at + "the translation holds " + unfit);
                continue;
            }
            const Placeholders expected = PlaceholdersOf(entry->international);
            const Placeholders found = PlaceholdersOf(t.text);
            // Numbered placeholders may change places: "%1$s of %2$d" and "%2$d: %1$s" both give
            // the list "%1$s %2$d". Unnumbered ones must keep their order, as they take their
            // arguments in turn.
            if (found != expected) {
                plan_.refusals.push_back(at +
                                         "the translation's placeholders differ from the international "
                                         "text's: it has " +
                                         Describe(expected) + ", the translation " + Describe(found));
                continue;
            }
            const std::string tooLong = TooLongForEntry(*entry, t.text);
            if (!tooLong.empty()) {
                plan_.refusals.push_back(at + "the translation is too long for its entry: " + tooLong);
                continue;
            }
            // The condition picks the counter to raise: "changed" when the language had a text of
            // its own, "added" when it showed the international one.
            ++(current ? count.changed : count.added);
            changes_.push_back({entry, file.language, t.text});
        }
        if (count.unknown > 0)
            plan_.notes.push_back(firstUnknown + "left out: the add-on has no such text" +
                                  (count.unknown == 1 ? std::string()
                                                      : " (nor " + std::to_string(count.unknown - 1) +
                                                            " more of the file's texts)"));
        plan_.counts.push_back(count);
    }

    void MakeEdits() {
        // In the order of the files, so that new lines beside one another
        // come in order: a list's entries by number, a dialog text's
        // languages by index.
        std::sort(changes_.begin(), changes_.end(), [](const Change& a, const Change& b) {
            if (a.entry->kind != b.entry->kind)
                return a.entry->kind < b.entry->kind;
            // The language comes before the entry number because family and language together make
            // one list. NewList writes a list's header with its first entry and puts the later
            // ones at the end of the file. If French 3, German 5 and French 7 came in that order
            // in a shared file, French 7 would land under the German list.
            if (a.entry->kind == CatalogueEntry::Kind::String)
                return std::tie(a.entry->family, a.language, a.entry->entry) <
                       std::tie(b.entry->family, b.language, b.entry->entry);
            // The entries lie in one vector, so the order of their addresses is the order of the
            // catalogue.
            if (a.entry != b.entry)
                return std::less<const CatalogueEntry*>()(a.entry, b.entry);
            return a.language < b.language;
        });
        for (const Change& change : changes_) {
            if (change.entry->kind == CatalogueEntry::Kind::String)
                EditString(change);
            else
                EditDialogText(change);
        }
    }

    // Goes on after a file that fails, so that the plan tells of every file with a fault;
    // PlanImport drops the changes if there was one.
    void Finish() {
        for (auto& [path, file] : files_) {
            FileChange change;
            change.name = file.name;
            change.path = path;
            if (!ApplyEdits(file.bytes, file.edits, change.bytes)) {
                plan_.refusals.push_back(file.name + ": the changes overlap; nothing was changed");
                continue;
            }
            if (!Verify(file, change.bytes))
                continue;
            plan_.changes.push_back(std::move(change));
        }
        // The map gave the files by path; the plan promises them by name.
        std::sort(plan_.changes.begin(), plan_.changes.end(),
                  [](const FileChange& a, const FileChange& b) { return a.name < b.name; });
    }

private:
    struct PendingFile {
        std::string name;
        // The content before the import. The offsets of all edits count in it, so it must not
        // change while they are gathered.
        std::string bytes;
        // Tells Verify which of the two file formats to read.
        bool dialogs = false;
        std::vector<TextEdit> edits;
        // The texts Verify must find again in the edited file.
        std::vector<Change> expected;
        bool appended = false; // a new list was put at its end
    };

    // The first call for a path sets the name, the bytes and the kind; later calls return the same
    // record, so that all edits of a file meet in one place. The reference stays good while other
    // files are added, as a std::map does not move its elements.
    PendingFile& FileAt(const std::string& path, const std::string& name, const std::string& bytes,
                        bool dialogs) {
        auto found = files_.find(path);
        if (found == files_.end())
            found = files_.emplace(path, PendingFile{name, bytes, dialogs, {}, {}, false}).first;
        return found->second;
    }

    void EditString(const Change& change) {
        // Each language has its own list, numbered from the family's base: base 32530 and language
        // 2 (French) give list 32532.
        const short list = static_cast<short>(change.entry->family + change.language);
        const int number = change.entry->entry;
        const std::string line = std::to_string(number) + " " + QuotedText(change.text);
        const StringFile* file = resources_.FileOf(list);
        if (file == nullptr) {
            NewList(change, list, line);
            return;
        }
        PendingFile& pending = FileAt(file->path, file->name, file->bytes, false);
        pending.expected.push_back(change);
        // The list was just found in this file, so its layout is expected to hold it and the
        // result is used without a test.
        const StringFileLayout::List& layout = *file->layout.FindList(list);
        const auto own = layout.entries.find(number);
        if (own != layout.entries.end()) {
            // Replaces the quoted text alone; the entry's number and the rest of its line stay as
            // they are.
            pending.edits.push_back({own->second.begin, own->second.end, QuotedText(change.text)});
            return;
        }
        // Beside the entries around it: after the last one before it, else
        // before the first after it, else after the list's header.
        const auto after = layout.entries.lower_bound(number);
        // With entries 1, 2 and 5 in the list, a new 4 goes after 2, and a new 0 goes before 1.
        // New entries 3 and 4 both go in after 2 at the same offset, so only the order of the
        // changes puts 3 first.
        if (after != layout.entries.begin()) {
            const TextSpan& anchor = std::prev(after)->second;
            pending.edits.push_back(LineAfter(file->bytes, anchor, Indentation(file->bytes, anchor) + line));
        } else if (after != layout.entries.end()) {
            pending.edits.push_back(
                LineBefore(file->bytes, after->second, Indentation(file->bytes, after->second) + line));
        } else {
            pending.edits.push_back(
                LineAfter(file->bytes, layout.header, Indentation(file->bytes, layout.header) + line));
        }
    }

    // A language without the family's list: the list goes into the
    // language's own file, else into the file of the family's other lists
    // when two or more languages share one (a file of one language is that
    // language's own), else into a new strings/SUFFIX.txt.
    void NewList(const Change& change, short list, const std::string& line) {
        const std::string suffix = LanguageSuffix(change.language);
        const StringFile* target = nullptr;
        for (const StringFile& file : resources_.strings)
            if (file.name == "strings/" + suffix + ".txt")
                target = &file;
        if (target == nullptr) {
            const StringFile* shared = nullptr;
            bool one = true;
            int languages = 0;
            for (int language = 0; language < kLanguageCount; ++language) {
                const StringFile* file =
                    resources_.FileOf(static_cast<short>(change.entry->family + language));
                if (file == nullptr)
                    continue;
                // Turns false for good as soon as two of the family's lists lie in different
                // files. The language's own list is not among them, since NewList runs only when
                // it is missing.
                one = one && (shared == nullptr || shared == file);
                shared = file;
                ++languages;
            }
            if (one && languages >= 2)
                target = shared;
        }
        std::string path;
        std::string name;
        std::string bytes;
        if (target != nullptr) {
            path = target->path;
            name = target->name;
            bytes = target->bytes;
        } else {
            // For a new file the bytes stay empty, which below chooses the opening comment line.
            path = (std::filesystem::path(resources_.folder) / "strings" / (suffix + ".txt")).string();
            name = "strings/" + suffix + ".txt";
        }
        PendingFile& pending = FileAt(path, name, bytes, false);
        pending.expected.push_back(change);
        const std::string eol = LineEndOf(bytes);
        // The loaded layout does not know lists begun during this import, so they are looked up
        // here.
        const auto header = newLists_.find(path + "\n" + std::to_string(list));
        if (header != newLists_.end()) {
            // The list is being made: the entry goes after those before it (changes come in order).
            pending.edits.push_back({bytes.size(), bytes.size(), line + eol});
            return;
        }
        newLists_.insert(path + "\n" + std::to_string(list));
        std::string start;
        // The list is set off by an empty line. A file whose last line is unfinished needs two
        // line breaks, one to end that line and one for the gap. Once a list was appended, the end
        // of the file is a finished line, whatever the loaded bytes end with, so one is enough.
        if (!pending.appended && bytes.empty())
            start = "# " + suffix + ": texts brought in by orva-strings import." + eol;
        else if (!pending.appended && bytes.back() != '\n')
            start = eol + eol;
        else
            start = eol;
        pending.appended = true;
        pending.edits.push_back(
            {bytes.size(), bytes.size(), start + "list " + std::to_string(list) + eol + line + eol});
    }

    void EditDialogText(const Change& change) {
        const dg::LocalisedText* text = DialogTextOf(resources_, *change.entry);
        if (text == nullptr)
            return; // the catalogue is made from the same resources
        PendingFile& pending =
            FileAt(resources_.dialogs.path, resources_.dialogs.name, resources_.dialogs.bytes, true);
        // Noted before an edit is chosen: if the text finds no place beside another language's,
        // Verify misses it and refuses the file.
        pending.expected.push_back(change);
        const TextSpan own = text->Where(change.language);
        if (own) {
            pending.edits.push_back({own.begin, own.end, QuotedText(change.text)});
            return;
        }
        // Item 0 stands for the dialog's title, which has a statement word of its own.
        const std::string statement = std::string(change.entry->item == 0 ? "title " : "text ") +
                                      LanguageSuffix(change.language) + " " + QuotedText(change.text);
        // Beside the other languages' texts, in the order of the languages.
        TextSpan before;
        TextSpan after;
        // Ends with the nearest language on either side. With Italian (0), English (1) and Russian
        // (6) present, a French text (2) gets English before it and Russian after it, and goes in
        // after the English line.
        for (int language = 0; language < kLanguageCount; ++language) {
            const TextSpan span = text->Where(language);
            if (!span)
                continue;
            if (language < change.language)
                before = span;
            else if (!after)
                after = span;
        }
        const std::string& bytes = resources_.dialogs.bytes;
        if (before)
            pending.edits.push_back(LineAfter(bytes, before, Indentation(bytes, before) + statement));
        else if (after)
            pending.edits.push_back(LineBefore(bytes, after, Indentation(bytes, after) + statement));
    }

    // The changed file read back as the host reads it: every new text where
    // it belongs, so that an import never leaves a file the host refuses.
    bool Verify(const PendingFile& file, const std::string& bytes) {
        auto refuse = [&](const std::string& why) {
            plan_.refusals.push_back(file.name + ": the file would not read back as meant (" + why +
                                     "); nothing was changed");
            return false;
        };
        if (file.dialogs) {
            dg::DialogResourceTable dialogs;
            dg::ResourceError error;
            if (!dg::ParseDialogResources(bytes, dialogs, error))
                return refuse("line " + std::to_string(error.line));
            // Holds only the dialogs just read, so that DialogTextOf looks in the edited content
            // and not in the loaded resources.
            ResourceFolder again;
            again.dialogs.dialogs = std::move(dialogs);
            for (const Change& change : file.expected) {
                const dg::LocalisedText* text = DialogTextOf(again, *change.entry);
                // HasOwn is asked as well because a language without its own text shows the
                // international one, which may equal the new text and hide that the line is
                // missing.
                if (text == nullptr || !text->HasOwn(change.language) ||
                    text->For(change.language) != change.text)
                    return refuse(change.entry->context);
            }
            return true;
        }
        StringResources lists;
        StringFileLayout layout;
        std::string error;
        if (!ReadStringFileLayout(bytes, file.name, lists, layout, error))
            return refuse(error);
        for (const Change& change : file.expected) {
            const GS::UniString* text =
                lists.Find(static_cast<short>(change.entry->family + change.language), change.entry->entry);
            if (text == nullptr || text->ToUTF8() != change.text)
                return refuse(change.entry->context);
        }
        return true;
    }

    const ResourceFolder& resources_;
    ImportPlan& plan_;
    // From a language's index to the name of the first file given for it.
    std::map<int, std::string> byLanguage_;
    std::vector<Change> changes_;
    std::map<std::string, PendingFile> files_; // by path
    // The lists NewList has begun, as path, line break and list number.
    std::set<std::string> newLists_;
};

} // namespace

ImportPlan PlanImport(const ResourceFolder& resources, const Catalogue& catalogue,
                      const std::vector<TranslationFile>& files) {
    ImportPlan plan;
    Planner planner(resources, plan);
    for (const TranslationFile& file : files)
        planner.Check(catalogue, file);
    // By now every file has been checked, so the user gets the refusals of all files at once; no
    // edits are made.
    if (!plan.refusals.empty())
        return plan;
    planner.MakeEdits();
    planner.Finish();
    // One file that fails takes the changes of the others with it, so that an import is made whole
    // or not at all.
    if (!plan.refusals.empty())
        plan.changes.clear();
    return plan;
}

// Does not look at the refusals: a refused plan holds no changes, so nothing is written and the
// result is true. After a failure, the files already replaced keep their new content.
bool WriteChanges(const ImportPlan& plan, std::string& error) {
    for (const FileChange& change : plan.changes) {
        std::error_code ec;
        // A new strings/SUFFIX.txt may need its folder first. The error code is not read; whether
        // the file can be written shows in the next step.
        std::filesystem::create_directories(std::filesystem::path(change.path).parent_path(), ec);
        const IO::Location location(GS::UniString(change.path.c_str(), GS::CC_UTF8));
        if (IO::FileSystem::ReplaceFile(location, change.bytes.data(), change.bytes.size()) != NoError) {
            error = "cannot write " + change.path;
            return false;
        }
    }
    return true;
}

} // namespace orva::translation
