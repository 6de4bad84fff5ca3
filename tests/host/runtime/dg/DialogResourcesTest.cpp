// The text files behind dialogs and host texts: the dialog and icon
// readers, the add-on's own resources and the host's texts.
#include "dg/DialogResourceReader.hpp"
#include "dg/IconResourceReader.hpp"
#include "dg/ResourceStore.hpp"
#include "resources/HostLanguage.hpp"
#include "resources/HostTexts.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sys/stat.h>

namespace {

using orva::dg::ItemKind;
using orva::dg::ResourceError;

// Items stand under the dialog before them and texts under the item before them, or under the
// dialog when none has begun. Item 7 comes before item 3 here, since numbers need not be in order.
TEST(DialogResourceReader, ReadsDialogsItemsAndLocalisedTexts) {
    const char* text = "dialog 100 300 200\n"
                       "title \"Common\"\n"
                       "title ger \"Deutsch\"\n"
                       "item 1 button 10 20 80 24\n"
                       "  text int \"OK\"\n"
                       "  text ita \"Va bene\"\n"
                       "item 7 list 0 0 100 50 hidden disabled\n"
                       "item 3 icon 5 5 32 32 icon 900\n"
                       "dialog 101 10 10\n";
    orva::dg::DialogResourceTable table;
    ResourceError error;
    ASSERT_TRUE(orva::dg::ParseDialogResources(text, table, error))
        << static_cast<int>(error.kind) << " " << error.line;
    ASSERT_EQ(2u, table.size());
    const auto& d = table.at(100);
    EXPECT_EQ(300, d.width);
    EXPECT_EQ(200, d.height);
    // German has a title of its own. Italian, asked for next, has none and falls back to the title
    // given without a language.
    EXPECT_EQ("Deutsch", d.title.For(3));
    EXPECT_EQ("Common", d.title.For(0));
    ASSERT_EQ(3u, d.items.size());
    const auto* ok = d.FindItem(1);
    ASSERT_NE(nullptr, ok);
    EXPECT_EQ(ItemKind::Button, ok->kind);
    // The four numbers after the kind are left, top, width and height, so 10 20 80 24 gives a
    // width of 80.
    EXPECT_EQ(80, ok->rect.width);
    EXPECT_EQ("Va bene", ok->text.For(0));
    EXPECT_EQ("OK", ok->text.For(6)); // no Russian: the international text
    const auto* list = d.FindItem(7);
    ASSERT_NE(nullptr, list);
    EXPECT_TRUE(list->hidden);
    EXPECT_TRUE(list->disabled);
    // The number is kept as written. The reader gets no icon table, so it does not look whether
    // icon 900 exists.
    EXPECT_EQ(900, d.FindItem(3)->icon);
    // A dialog without title or items is valid, also as the last statement of the text.
    EXPECT_TRUE(table.at(101).items.empty());
}

// Options may follow the rectangle in any order: items 2 and 3 give max before min, and item 3 its
// decimals after both.
TEST(DialogResourceReader, ReadsTheInputItemsWithTheirOptionsWhereverTheyStand) {
    const char* text = "dialog 100 300 200\n"
                       "item 1 edit 0 0 100 20 multiline maxlength 40\n"
                       "  text \"Anna\"\n"
                       "item 2 intedit 0 0 50 20 max 10 min -5\n"
                       "item 3 realedit 0 0 50 20 max 2.5 min -0.25 decimals 2\n"
                       "item 4 realedit 0 0 50 20\n"
                       "item 5 checkbox 0 0 50 20 checked\n"
                       "item 6 radio 0 0 50 20 group 3 checked\n"
                       "item 7 radio 0 0 50 20 group 3\n"
                       "item 8 popup 0 0 50 20 disabled\n"
                       "item 9 groupbox 0 0 50 20\n"
                       "  text \"Frame\"\n"
                       "item 10 intedit 0 0 50 20\n"
                       "item 11 radio 0 0 50 20 group 4 checked\n";
    orva::dg::DialogResourceTable table;
    ResourceError error;
    ASSERT_TRUE(orva::dg::ParseDialogResources(text, table, error))
        << static_cast<int>(error.kind) << " " << error.line << " " << error.detail;
    const auto& d = table.at(100);
    using Kind = orva::dg::EditLimits::Kind;
    const auto& edit = *d.FindItem(1);
    EXPECT_EQ(ItemKind::Edit, edit.kind);
    EXPECT_TRUE(edit.limits.multiline);
    EXPECT_EQ(40, edit.limits.maxLength);
    // A text without a language serves every language that has none of its own, here language 1.
    EXPECT_EQ("Anna", edit.text.For(1));
    const auto& whole = *d.FindItem(2);
    EXPECT_EQ(Kind::Integer, whole.limits.kind);
    // Limits are held as floating-point numbers for both kinds of number field, so whole limits
    // are compared with -5.0 and 10.0.
    EXPECT_EQ(-5.0, whole.limits.minimum);
    EXPECT_EQ(10.0, whole.limits.maximum);
    const auto& real = *d.FindItem(3);
    EXPECT_EQ(Kind::Real, real.limits.kind);
    EXPECT_EQ(-0.25, real.limits.minimum);
    EXPECT_EQ(2.5, real.limits.maximum);
    EXPECT_EQ(2, real.limits.decimals);
    // Without options: the defaults of the kind.
    EXPECT_EQ(2, d.FindItem(4)->limits.decimals);
    // The default ends are the widest allowed: 1e15 for a real field, and the smallest 32-bit
    // integer for a whole one. The fault cases below go just past such ends.
    EXPECT_EQ(1e15, d.FindItem(4)->limits.maximum);
    EXPECT_EQ(-2147483648.0, d.FindItem(10)->limits.minimum);
    // Item 9 is the group box. It takes no length option here and still carries the default of
    // 255.
    EXPECT_EQ(255, d.FindItem(9)->limits.maxLength);
    EXPECT_TRUE(d.FindItem(5)->checked);
    EXPECT_EQ(3, d.FindItem(6)->group);
    // Group 3 has one chosen button and one that is not. Item 11 is chosen as well, which is
    // allowed because the limit of one counts within a group.
    EXPECT_TRUE(d.FindItem(6)->checked);
    EXPECT_FALSE(d.FindItem(7)->checked);
    EXPECT_TRUE(d.FindItem(8)->disabled);
    EXPECT_EQ(ItemKind::GroupBox, d.FindItem(9)->kind);
    EXPECT_EQ("Frame", d.FindItem(9)->text.For(4));
    EXPECT_TRUE(d.FindItem(11)->checked); // group 4 is another group
}

TEST(DialogResourceReader, RefusesFaultsWithLineAndReasonAndKeepsNothing) {
    using Kind = ResourceError::Kind;
    // Each text has a single fault. The good lines before it show that the reader stops at the
    // right line and gives up what it had read until then.
    struct Case {
        const char* text;
        // Counted from 1. A radio button without a group is reported at its own line, and a second
        // chosen one at the line of the later button.
        int line;
        // Limits at work here: 40000 is beyond the largest 16-bit number, 2147483648 is one above
        // the largest 32-bit integer, and 0.255 has three decimals where a real field without
        // options shows two.
        Kind kind;
        // Mostly the word at fault as it was written. For wrong arguments it is the form the
        // statement should have, and it is empty where the line ends before an option's value. A
        // reversed range names its minimum, so "min 5 max 1" gives "5".
        const char* detail;
    } cases[] = {
        {"dialog 1 10 10\nbogus", 2, Kind::UnknownStatement, "bogus"},
        {"dialog 1 10", 1, Kind::WrongArguments, "dialog NUMBER WIDTH HEIGHT"},
        {"dialog 0 10 10", 1, Kind::BadNumber, "0"},
        {"dialog 40000 10 10", 1, Kind::BadNumber, "40000"},
        {"dialog 1 10 10\ndialog 1 5 5", 2, Kind::DuplicateResource, "1"},
        {"item 1 button 0 0 1 1", 1, Kind::OutsideResource, "item"},
        {"dialog 1 10 10\ntext \"x\"", 2, Kind::OutsideItem, "text"},
        {"dialog 1 10 10\nitem 1 knob 0 0 1 1", 2, Kind::UnknownKind, "knob"},
        {"dialog 1 10 10\nitem 1 text 0 0 1 1\nitem 1 text 0 0 1 1", 3, Kind::DuplicateItem, "1"},
        {"dialog 1 10 10\nitem 1 text 0 -1 1 1", 2, Kind::BadNumber, "-1"},
        {"dialog 1 10 10\nitem 1 text 0 0 1 1 shiny", 2, Kind::UnknownOption, "shiny"},
        {"dialog 1 10 10\nitem 1 icon 0 0 1 1", 2, Kind::MissingIcon, "1"},
        {"dialog 1 10 10\nitem 1 text 0 0 1 1 icon", 2, Kind::BadNumber, ""},
        {"dialog 1 10 10\ntitle xyz \"t\"", 2, Kind::UnknownLanguage, "xyz"},
        {"dialog 1 10 10\ntitle ita \"a\"\ntitle ita \"b\"", 3, Kind::DuplicateText, "ita"},
        {"dialog 1 10 10\ntitle \"a\"\ntitle \"b\"", 3, Kind::DuplicateText, ""},
        {"dialog 1 10 10\ntitle int", 2, Kind::WrongArguments, "title [LANGUAGE] \"text\""},
        {"dialog 1 10 10\ntitle \"x", 2, Kind::Lexical, ""},
        {"\"dialog\" 1 10 10", 1, Kind::UnknownStatement, "dialog"},
        // The input items' options belong to their kinds.
        {"dialog 1 10 10\nitem 1 button 0 0 1 1 maxlength 5", 2, Kind::OptionNotForKind, "maxlength"},
        {"dialog 1 10 10\nitem 1 edit 0 0 1 1 min 3", 2, Kind::OptionNotForKind, "min"},
        {"dialog 1 10 10\nitem 1 intedit 0 0 1 1 decimals 2", 2, Kind::OptionNotForKind, "decimals"},
        {"dialog 1 10 10\nitem 1 checkbox 0 0 1 1 group 2", 2, Kind::OptionNotForKind, "group"},
        {"dialog 1 10 10\nitem 1 popup 0 0 1 1 icon 3", 2, Kind::OptionNotForKind, "icon"},
        {"dialog 1 10 10\nitem 1 intedit 0 0 1 1\ntext \"5\"", 3, Kind::OptionNotForKind, "text"},
        {"dialog 1 10 10\nitem 1 popup 0 0 1 1\ntext \"a\"", 3, Kind::OptionNotForKind, "text"},
        {"dialog 1 10 10\nitem 1 edit 0 0 1 1 maxlength 0", 2, Kind::BadNumber, "0"},
        {"dialog 1 10 10\nitem 1 edit 0 0 1 1 maxlength", 2, Kind::BadNumber, ""},
        {"dialog 1 10 10\nitem 1 intedit 0 0 1 1 min x", 2, Kind::BadNumber, "x"},
        {"dialog 1 10 10\nitem 1 intedit 0 0 1 1 max 2147483648", 2, Kind::BadNumber, "2147483648"},
        {"dialog 1 10 10\nitem 1 intedit 0 0 1 1 min 1.5", 2, Kind::BadNumber, "1.5"},
        {"dialog 1 10 10\nitem 1 intedit 0 0 1 1 max", 2, Kind::BadNumber, ""},
        {"dialog 1 10 10\nitem 1 intedit 0 0 1 1 min 5 max 1", 2, Kind::BadRange, "5"},
        // A range's end with more decimals than the field shows.
        {"dialog 1 10 10\nitem 1 realedit 0 0 1 1 decimals 1 min 0.25", 2, Kind::BadNumber, "0.25"},
        {"dialog 1 10 10\nitem 1 realedit 0 0 1 1 min 0.255", 2, Kind::BadNumber, "0.255"},
        {"dialog 1 10 10\nitem 1 realedit 0 0 1 1 max 1e3", 2, Kind::BadNumber, "1e3"},
        {"dialog 1 10 10\nitem 1 realedit 0 0 1 1 max 2000000000000000", 2, Kind::BadNumber,
         "2000000000000000"},
        {"dialog 1 10 10\nitem 1 realedit 0 0 1 1 decimals 7", 2, Kind::BadNumber, "7"},
        {"dialog 1 10 10\nitem 1 radio 0 0 1 1 checked", 2, Kind::MissingGroup, "1"},
        {"dialog 1 10 10\nitem 1 radio 0 0 1 1 group 2 checked\nitem 2 radio 0 0 1 1 group 2 checked", 3,
         Kind::TwoChosen, "2"},
    };
    for (const Case& c : cases) {
        // The text itself labels a failure, as the cases have no names.
        SCOPED_TRACE(c.text);
        orva::dg::DialogResourceTable table;
        ResourceError error;
        EXPECT_FALSE(orva::dg::ParseDialogResources(c.text, table, error));
        EXPECT_EQ(c.line, error.line);
        EXPECT_EQ(c.kind, error.kind);
        EXPECT_EQ(c.detail, error.detail);
        // Reading is all or nothing: in most cases dialog 1 was complete on the first line, yet it
        // is not handed out.
        EXPECT_TRUE(table.empty());
    }
}

// The same kinds of fault as above, now as the sentence a resource's author reads: file, line,
// then the reason with the numbers or words from the text filled in.
TEST(DialogResourceReader, TellsTheInputItemsFaultsInWords) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"dialog 1 10 10\nitem 1 button 0 0 1 1 maxlength 5",
         "dialogs.txt:2: “maxlength” does not belong to an item of kind button"},
        {"dialog 1 10 10\nitem 1 intedit 0 0 1 1 min 5 max 1",
         "dialogs.txt:2: the range runs from 5 to 1: its minimum is above its maximum"},
        {"dialog 1 10 10\nitem 4 radio 0 0 1 1",
         "dialogs.txt:2: the radio button 4 names no group (group N)"},
        {"dialog 1 10 10\nitem 1 radio 0 0 1 1 group 2 checked\nitem 2 radio 0 0 1 1 group 2 checked",
         "dialogs.txt:3: group 2 has the radio button 1 chosen already; a group has at most one chosen"},
    };
    for (const Case& c : cases) {
        orva::dg::DialogResourceTable table;
        ResourceError error;
        EXPECT_FALSE(orva::dg::ParseDialogResources(c.text, table, error));
        // The reader works on a text and does not know where it came from, so the caller adds the
        // file name before the error is put into words.
        error.file = "dialogs.txt";
        EXPECT_EQ(c.message, orva::dg::DescribeResourceError(error));
    }
}

TEST(IconResourceReader, ReadsIconsAndRefusesFaults) {
    orva::dg::IconResourceTable table;
    ResourceError error;
    // An icon names its picture file, and the texts after it describe that icon until the next one
    // begins. So "Five" and the Japanese text belong to icon 5, and icon 6 has no description.
    ASSERT_TRUE(orva::dg::ParseIconResources(
        "icon 5 \"a.svg\"\ntext \"Five\"\ntext jap \"五\"\nicon 6 \"b.svg\"", table, error));
    ASSERT_EQ(2u, table.size());
    EXPECT_EQ("a.svg", table.at(5).file);
    // Japanese is language 5 and has its own text; language 2 has none and gets the one written
    // without a language.
    EXPECT_EQ("五", table.at(5).description.For(5));
    EXPECT_EQ("Five", table.at(5).description.For(2));
    EXPECT_FALSE(table.at(6).description.IsSet());

    using Kind = ResourceError::Kind;
    // An empty file name counts as a wrong argument, just like a missing one, and a dialog
    // statement is unknown here although the dialog reader takes it.
    struct Case {
        const char* text;
        int line;
        Kind kind;
    } faults[] = {
        {"text \"x\"", 1, Kind::OutsideResource}, {"icon 5", 1, Kind::WrongArguments},
        {"icon 5 \"\"", 1, Kind::WrongArguments}, {"icon 5 \"a\"\nicon 5 \"b\"", 2, Kind::DuplicateResource},
        {"icon x \"a\"", 1, Kind::BadNumber},     {"dialog 1 2 3", 1, Kind::UnknownStatement},
    };
    for (const Case& c : faults) {
        SCOPED_TRACE(c.text);
        // The table is used again from the successful read and holds two icons when the first
        // fault comes. A failed read therefore has to empty it, not merely leave it alone.
        EXPECT_FALSE(orva::dg::ParseIconResources(c.text, table, error));
        EXPECT_EQ(c.line, error.line);
        EXPECT_EQ(c.kind, error.kind);
        EXPECT_TRUE(table.empty());
    }
}

// The add-on's resources folder as the build copies it into the bundle.
const std::string kResources = std::string(ORVA_SOURCE_DIR) + "/resources";

// True for a regular file; a folder of that name or a path that cannot be examined gives false.
// The mode is read after stat has succeeded, since st is not filled in otherwise.
bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TEST(AddonResources, DialogsHaveTheItemsTheAddonUses) {
    orva::dg::ResourceStore store;
    std::vector<ResourceError> errors;
    // The message after the assertion is put together on failure alone, so errors.front() is not
    // touched when the list is empty.
    ASSERT_TRUE(store.Load(1, kResources, errors)) << errors.front().line << " " << errors.front().detail;
    // Ties the numbers the add-on's code relies on to its resource files. Renumbering an item
    // there, or changing its kind, fails here with "dialog/item" as the label.
    struct Use {
        short dialog;
        short item;
        ItemKind kind;
    } uses[] = {
        {32500, 1, ItemKind::Button},  {32500, 2, ItemKind::Button},  {32500, 4, ItemKind::Text},
        {32500, 6, ItemKind::Button},  {32500, 7, ItemKind::Button},  {32501, 1, ItemKind::Button},
        {32501, 2, ItemKind::Button},  {32501, 4, ItemKind::Text},    {32501, 5, ItemKind::Text},
        {32501, 6, ItemKind::Text},    {32501, 7, ItemKind::Text},    {32501, 8, ItemKind::Text},
        {32501, 11, ItemKind::Text},   {32501, 12, ItemKind::Text},   {32501, 13, ItemKind::Text},
        {32501, 15, ItemKind::Button}, {32501, 16, ItemKind::Button}, {32734, 1, ItemKind::Button},
        {32734, 2, ItemKind::Button},  {32734, 3, ItemKind::List},    {32734, 6, ItemKind::Text},
        {32755, 1, ItemKind::Button},  {32755, 2, ItemKind::Button},  {32755, 3, ItemKind::Text},
        {32755, 4, ItemKind::Text},    {32755, 5, ItemKind::Button},  {32755, 6, ItemKind::Text},
        {32755, 7, ItemKind::Button},
    };
    for (const Use& u : uses) {
        SCOPED_TRACE(std::to_string(u.dialog) + "/" + std::to_string(u.item));
        const auto* dialog = store.FindDialog(1, u.dialog);
        // Stops at the first missing dialog or item, because the lines after it read through the
        // pointer.
        ASSERT_NE(nullptr, dialog);
        const auto* item = dialog->FindItem(u.item);
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(u.kind, item->kind);
        EXPECT_FALSE(item->hidden); // the add-on decides what to hide
    }
    // The fixed label of the support button and the status text shown during
    // a check are the resource's own.
    EXPECT_EQ("Pagina di assistenza", store.FindDialog(1, 32501)->FindItem(15)->text.For(0));
    // Language 1 is English. The check fixes the wording, the single ellipsis character included.
    EXPECT_EQ("Checking for updates…", store.FindDialog(1, 32755)->FindItem(3)->text.For(1));
}

TEST(AddonResources, FixedTextsExistInEveryLanguageAndIconsHavePictures) {
    orva::dg::ResourceStore store;
    std::vector<ResourceError> errors;
    ASSERT_TRUE(store.Load(1, kResources, errors));
    // A text written once for all languages passes as it is. As soon as it is given for one
    // language it must be there for each of them, and every gap is reported with its place and
    // language.
    auto checkText = [](const orva::dg::LocalisedText& text, const std::string& where) {
        if (!text.IsLocalised())
            return;
        // HasOwn is asked rather than For, because For falls back to another text and would hide
        // the gap.
        for (int l = 0; l < orva::kLanguageCount; ++l)
            EXPECT_TRUE(text.HasOwn(l)) << where << " lacks " << orva::LanguageSuffix(l);
    };
    for (short number : {32500, 32501, 32734, 32755}) {
        const auto* dialog = store.FindDialog(1, number);
        ASSERT_NE(nullptr, dialog) << number;
        checkText(dialog->title, "title of " + std::to_string(number));
        // Titles are held to more than items: one text for all languages is not enough for them.
        EXPECT_TRUE(dialog->title.IsLocalised()) << number;
        for (const auto& item : dialog->items) {
            checkText(item.text, "item " + std::to_string(item.number) + " of " + std::to_string(number));
            // Follows the number an icon item carries to the icon table, a link the dialog reader
            // leaves unchecked.
            if (item.kind == ItemKind::Icon) {
                EXPECT_NE(nullptr, store.FindIcon(1, item.icon)) << "icon " << item.icon;
            }
        }
    }
    // The whole run from 32758 to 32764 has to be there. Its end lies below 32767, so the short
    // counter does not overflow.
    for (short icon = 32758; icon <= 32764; ++icon)
        EXPECT_NE(nullptr, store.FindIcon(1, icon)) << icon;
    for (short icon : {32750, 32751, 32758, 32759, 32760, 32761, 32762, 32763, 32764}) {
        const auto* resource = store.FindIcon(1, icon);
        ASSERT_NE(nullptr, resource);
        // The file name in an icon resource is relative to the resources folder, so the folder is
        // put in front before the disk is asked.
        EXPECT_TRUE(FileExists(kResources + "/" + resource->file)) << resource->file;
        EXPECT_TRUE(resource->description.IsSet()) << icon;
        checkText(resource->description, "icon " + std::to_string(icon));
    }
}

TEST(ResourceStore, MissingFilesGiveNothingAndFaultyOnesAreReported) {
    orva::dg::ResourceStore store;
    std::vector<ResourceError> errors;
    // A folder that is not there counts as a module without resources: loading succeeds, nothing
    // is reported, and later lookups give null.
    EXPECT_TRUE(store.Load(3, "/nonexistent-folder", errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(nullptr, store.FindDialog(3, 32500));

    orva::dg::DialogResourceTable dialogs;
    ResourceError error;
    ASSERT_TRUE(orva::dg::ParseDialogResources("dialog 9 1 1", dialogs, error));
    // Sets a module's tables straight from memory, without a folder; the icon table is empty.
    store.Set(4, dialogs, {});
    EXPECT_NE(nullptr, store.FindDialog(4, 9));
    EXPECT_EQ(nullptr, store.FindDialog(3, 9)); // modules do not share resources
    // After this the module is back to having nothing, and its dialog 9 is no longer found.
    store.Forget(4);
    EXPECT_EQ(nullptr, store.FindDialog(4, 9));
}

TEST(HostTexts, EveryTextExistsInEveryLanguageWithTheSamePlaceholders) {
    std::string problem;
    // Comes first, because the comparisons below mean nothing if the texts could not be read.
    ASSERT_TRUE(orva::HostTextsReadable(problem)) << problem;
    const std::regex placeholder("\\{[1-9]\\}");
    // Gives the set of different placeholders, so order and repetition do not matter: a
    // translation may turn "{1} {2}" into "{2} {1}", but it may not drop or add one.
    auto placeholders = [&](const std::string& text) {
        std::set<std::string> found;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder);
             it != std::sregex_iterator(); ++it)
            found.insert(it->str());
        return found;
    };
    // Walks the enumeration by number up to Count, so a newly added text is checked without a
    // change here.
    for (int id = 0; id < static_cast<int>(orva::HostText::Count); ++id) {
        const auto text = static_cast<orva::HostText>(id);
        // The international text is the measure that each language is compared with.
        const auto international = placeholders(orva::TextIn(text, orva::kInternationalLanguage));
        for (int l = 0; l < orva::kLanguageCount; ++l) {
            SCOPED_TRACE(std::string(orva::HostTextName(text)) + " " + orva::LanguageSuffix(l));
            // Checked apart from the placeholders, since a missing text without any would
            // otherwise compare as equal.
            EXPECT_TRUE(orva::HostTextExists(text, l));
            EXPECT_EQ(international, placeholders(orva::TextIn(text, l)));
        }
    }
}

TEST(HostTexts, FormatFillsPlaceholdersInTheChosenLanguage) {
    // The quotation marks belong to the text of each language, so the same argument comes out in
    // Italian marks here and in German ones below.
    EXPECT_EQ("«x»", orva::FormatIn(orva::HostText::QuotedText, 0, {"x"}));
    EXPECT_EQ("„x“", orva::FormatIn(orva::HostText::QuotedText, 3, {"x"}));
    // Arguments are matched by position, the list first, then the row asked for, then the number
    // of rows. Filling in is a single pass: in the last case the argument "{2}" stays as it is,
    // although a second argument is there to replace it.
    EXPECT_EQ("List 3 has no row 9; it has 2 rows.",
              orva::FormatIn(orva::HostText::NoSuchRow, 1, {"3", "9", "2"}));
    // An argument is inserted as it is, even when it looks like a placeholder.
    EXPECT_EQ("“{2}”", orva::FormatIn(orva::HostText::QuotedText, 1, {"{2}", "no"}));
}

} // namespace
