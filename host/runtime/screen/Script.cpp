/*
 * Turns the text of a script into a list of steps, and writes a text back as a quoted string for a
 * script. Loading reads the file and passes its bytes to Parse, which splits them into lines of
 * words, looks the first word up in kForms and has ParseStep fill one step per line, with
 * ParseExpect for the expectations. The helpers answer false when the words fit no form and may
 * leave the step half filled, so Parse drops it. The first fault ends the parse with a message for
 * the caller.
 */
#include "screen/Script.hpp"

#include "io/SmallTextFile.hpp"
#include "resources/HostTexts.hpp"
#include "resources/LineReader.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace orva::screen {

namespace {

using Step = ScriptStep;
using Verb = ScriptStep::Verb;
using Property = ScriptStep::Property;
using State = ScriptStep::State;

// A step's words as parsing sees them.
class Words {
public:
    // Keeps a reference to the line's tokens, so the line must outlive this object.
    explicit Words(const TextLine& line) : tokens_(line.tokens) {}
    std::size_t Size() const { return tokens_.size(); }
    // A quoted word is never a keyword, and an index past the end is simply no match, so forms can
    // be tried without checking the count first.
    bool Is(std::size_t i, const char* word) const {
        return i < tokens_.size() && !tokens_[i].quoted && tokens_[i].text == word;
    }
    bool Quoted(std::size_t i) const { return i < tokens_.size() && tokens_[i].quoted; }
    // Unlike its neighbours this does not check the index: call it only after Size or Quoted has
    // shown that the word exists.
    const std::string& Text(std::size_t i) const { return tokens_[i].text; }
    bool Number(std::size_t i, long minimum, long maximum, long& value) const {
        return i < tokens_.size() && ParseTextInteger(tokens_[i], minimum, maximum, value);
    }
    bool Seconds(std::size_t i, double& value) const {
        if (i >= tokens_.size() || tokens_[i].quoted || tokens_[i].text.empty())
            return false;
        const std::string& s = tokens_[i].text;
        // Only digits and dots pass, which keeps out the signs, exponents, hexadecimal forms and
        // "inf" that strtod would accept.
        for (char c : s)
            if ((c < '0' || c > '9') && c != '.')
                return false;
        // strtod reports overflow through errno and does not clear it, so an older error would
        // otherwise be taken for a fault of this number.
        errno = 0;
        char* end = nullptr;
        value = std::strtod(s.c_str(), &end);
        // The end test refuses "1.2.3", where strtod stops after "1.2", and a lone ".". Zero is
        // refused; 86400 is still taken.
        return errno == 0 && end == s.c_str() + s.size() && value > 0.0 && value <= 86400.0;
    }

private:
    const std::vector<TextToken>& tokens_;
};

// Rebuilds a line from its tokens, so comments and extra blanks are gone: a line written as click,
// three blanks, 3 and a comment comes back as "click 3".
std::string SourceOf(const TextLine& line) {
    std::string source;
    for (const TextToken& t : line.tokens) {
        if (!source.empty())
            source += ' ';
        if (!t.quoted) {
            source += t.text;
            continue;
        }
        source += '"';
        for (char c : t.text) {
            // Quotes and backslashes get a backslash in front, and line breaks and tabs become \n
            // and \t again, so the result stays on one line and reads back as the same text.
            if (c == '"' || c == '\\')
                source += '\\';
            if (c == '\n')
                source += "\\n";
            else if (c == '\t')
                source += "\\t";
            else
                source += c;
        }
        source += '"';
    }
    return source;
}

// The largest value of a 16-bit short, the type in which Action holds window, item and row.
const long kMax = 32767;

// Leaves state alone when the word matches none of the six.
bool ParseState(const Words& w, std::size_t i, State& state) {
    static const std::pair<const char*, State> states[] = {
        {"shown", State::Shown},       {"hidden", State::Hidden},   {"enabled", State::Enabled},
        {"disabled", State::Disabled}, {"checked", State::Checked}, {"unchecked", State::Unchecked}};
    for (const auto& [word, value] : states)
        if (w.Is(i, word)) {
            state = value;
            return true;
        }
    return false;
}

// expect ...: fills the step; false when the words fit no form.
bool ParseExpect(const Words& w, Step& s) {
    // The count includes the word "expect" itself, so expect title "T" has three words.
    const std::size_t n = w.Size();
    if (w.Is(1, "title") && n == 3 && w.Quoted(2)) {
        s.property = Property::Title;
        s.text = w.Text(2);
        return true;
    }
    // The comma operator sets the property first and then returns the number check, so the
    // property is set even when the answer is false. The same pattern recurs below.
    if (w.Is(1, "size") && n == 4)
        return s.property = Property::Size, w.Number(2, 1, kMax, s.number) && w.Number(3, 1, kMax, s.second);
    // For the item forms, number holds the item, and second and third hold whatever other numbers
    // the form has.
    if (w.Is(1, "item") && n >= 4 && w.Number(2, 1, kMax, s.number)) {
        if (n == 5 && (w.Is(3, "text") || w.Is(3, "contains") || w.Is(3, "value")) && w.Quoted(4)) {
            s.property = w.Is(3, "text")       ? Property::ItemText
                         : w.Is(3, "contains") ? Property::ItemContains
                                               : Property::ItemValue;
            s.text = w.Text(4);
            return true;
        }
        // A longer spelling of the same test: item 4 text contains "x" and item 4 contains "x"
        // fill the step alike.
        if (n == 6 && w.Is(3, "text") && w.Is(4, "contains") && w.Quoted(5)) {
            s.property = Property::ItemContains;
            s.text = w.Text(5);
            return true;
        }
        if (n == 5 && w.Is(3, "chosen"))
            return s.property = Property::ItemChosen, w.Number(4, 0, kMax, s.second);
        if (n == 4 && ParseState(w, 3, s.state))
            return s.property = Property::ItemState, true;
        if (n == 5 && w.Is(3, "rows"))
            return s.property = Property::ItemRows, w.Number(4, 0, kMax, s.second);
        if (n == 5 && w.Is(3, "selected"))
            return s.property = Property::ItemSelected, w.Number(4, 0, kMax, s.second);
        // The one form that can use all three numbers: item 2 row 5 icon 7 gives number 2, second
        // 5 and third 7. Rows count from 1, but an icon may be 0.
        if (n == 7 && w.Is(3, "row") && w.Number(4, 1, kMax, s.second)) {
            if (w.Is(5, "icon"))
                return s.property = Property::RowIcon, w.Number(6, 0, kMax, s.third);
            if (w.Is(5, "text") && w.Quoted(6)) {
                s.property = Property::RowText;
                s.text = w.Text(6);
                return true;
            }
        }
        return false;
    }
    if (w.Is(1, "focus") && n == 3) {
        s.property = Property::Focus;
        // -1 stands for no focus; it cannot clash with an item, since those start at 1.
        if (w.Is(2, "none"))
            return s.number = -1, true;
        return w.Number(2, 1, kMax, s.number);
    }
    if (w.Is(1, "items") && n == 3)
        return s.property = Property::MenuItems, w.Number(2, 0, kMax, s.number);
    // Has four words where the exact text form below has three, so the two cannot be confused.
    if (w.Is(1, "text") && w.Is(2, "contains") && n == 4 && w.Quoted(3)) {
        s.property = Property::AlertContains;
        s.text = w.Text(3);
        return true;
    }
    if ((w.Is(1, "text") || w.Is(1, "small") || w.Is(1, "name") || w.Is(1, "folder")) && n == 3 &&
        w.Quoted(2)) {
        s.property = w.Is(1, "text")    ? Property::AlertText
                     : w.Is(1, "small") ? Property::AlertSmall
                     : w.Is(1, "name")  ? Property::SaveName
                                        : Property::Folder;
        s.text = w.Text(2);
        return true;
    }
    if (w.Is(1, "button") && n == 4 && w.Quoted(3)) {
        s.property = Property::AlertButton;
        s.text = w.Text(3);
        return w.Number(2, 1, 3, s.number);
    }
    if (w.Is(1, "buttons") && n == 3)
        return s.property = Property::AlertButtons, w.Number(2, 1, 3, s.number);
    if (w.Is(1, "filters") && n == 3)
        return s.property = Property::Filters, w.Number(2, 0, kMax, s.number);
    if (w.Is(1, "filter") && n == 4 && w.Quoted(3)) {
        s.property = Property::Filter;
        s.text = w.Text(3);
        return w.Number(2, 1, kMax, s.number);
    }
    if (w.Is(1, "no") && w.Is(2, "window") && n == 4)
        return s.property = Property::NoWindow, w.Number(3, 1, kMax, s.number);
    // The kind goes into second: 0 for nothing, then 1 to 3 in the order of the table below. So
    // opened folder "/tmp" gives second 2 and the text /tmp.
    if (w.Is(1, "opened")) {
        s.property = Property::Opened;
        if (n == 3 && w.Is(2, "nothing"))
            return s.second = 0, true;
        static const char* const kinds[] = {"document", "folder", "address"};
        for (long kind = 0; kind < 3; ++kind)
            if (n == 4 && w.Is(2, kinds[kind]) && w.Quoted(3)) {
                s.second = kind + 1;
                s.text = w.Text(3);
                return true;
            }
    }
    return false;
}

// A verb and the wording shown to the script's writer when its words do not fit.
struct Form {
    const char* word;
    const char* usage;
};

// A new verb needs a row here and a branch in ParseStep: without the row Parse reports an unknown
// step, and without the branch every use of it ends in the usage message.
const Form kForms[] = {
    {"window", "window N"},
    {"alert", "alert"},
    {"save", "save"},
    {"folder", "folder"},
    {"menu", "menu N | menu \"TITLE\""},
    {"expect",
     "expect title \"T\" | size W H | item I text \"T\" | item I text contains \"T\" | item I contains "
     "\"T\" | item I value \"T\" | item I shown|hidden|enabled|disabled|checked|unchecked | item I chosen N "
     "| item I rows N | item I selected R | item I row R icon N | item I row R text \"T\" | focus I|none | "
     "items N | text \"T\" | text contains \"T\" | small \"T\" | button B \"T\" | buttons N | name \"T\" | "
     "folder \"PATH\" | filters N | filter K \"T\" | no window N | opened document|folder|address \"T\" | "
     "opened nothing"},
    {"click", "click I"},
    {"select", "select I R | select I \"TEXT\" | select I"},
    {"type", "type I \"TEXT\""},
    {"check", "check I"},
    {"uncheck", "uncheck I"},
    {"close", "close"},
    {"press", "press B"},
    {"choose", "choose \"PATH\" [filter K]"},
    {"cancel", "cancel"},
    {"replace", "replace yes | replace no"},
    {"pick", "pick K"},
    {"quit", "quit"},
    {"wait", "wait S | wait window N S | wait closed N S"},
};

// Fills the step from its words; false when they fit no form of the verb.
bool ParseStep(const Words& w, Step& s) {
    const std::size_t n = w.Size();
    // Relies on Parse having matched the first word already, so there is at least one.
    const std::string& verb = w.Text(0);
    // For verbs that take no arguments: records the verb, then accepts the step only if the word
    // stands alone, so "quit now" fails.
    auto bare = [&](Verb v) { return s.verb = v, n == 1; };
    if (verb == "window")
        return s.verb = Verb::Window, n == 2 && w.Number(1, 1, kMax, s.number);
    if (verb == "alert")
        return bare(Verb::Alert);
    if (verb == "save")
        return bare(Verb::Save);
    if (verb == "folder")
        return bare(Verb::Folder);
    if (verb == "close")
        return bare(Verb::Close);
    if (verb == "cancel")
        return bare(Verb::Cancel);
    if (verb == "quit")
        return bare(Verb::Quit);
    if (verb == "replace") {
        s.verb = Verb::Replace;
        // Any word but yes gives 0 here; the return below is what refuses those that are not no
        // either.
        s.number = w.Is(1, "yes") ? 1 : 0;
        return n == 2 && (w.Is(1, "yes") || w.Is(1, "no"));
    }
    if (verb == "menu") {
        s.verb = Verb::Menu;
        // The quotes decide, not the content: menu "12" is a title and sets hasText, while menu 12
        // is a number.
        if (n == 2 && w.Quoted(1)) {
            s.text = w.Text(1);
            return s.hasText = true;
        }
        return n == 2 && w.Number(1, 1, kMax, s.number);
    }
    if (verb == "expect")
        return s.verb = Verb::Expect, n >= 2 && ParseExpect(w, s);
    if (verb == "click")
        return s.verb = Verb::Click, n == 2 && w.Number(1, 1, kMax, s.number);
    // select 5 2 puts the row in second, select 5 "Two" sets the text and hasText, and select 5
    // sets neither. An empty text is refused.
    if (verb == "select") {
        s.verb = Verb::Select;
        if (!w.Number(1, 1, kMax, s.number))
            return false;
        if (n == 2)
            return true; // a radio button itself
        if (n == 3 && w.Quoted(2) && !w.Text(2).empty()) {
            s.text = w.Text(2);
            return s.hasText = true;
        }
        return n == 3 && w.Number(2, 1, kMax, s.second);
    }
    if (verb == "type") {
        s.verb = Verb::Type;
        s.hasText = true;
        // Only the quotes are required, so type 3 "" is a valid step with an empty text.
        if (n != 3 || !w.Quoted(2))
            return false;
        s.text = w.Text(2);
        return w.Number(1, 1, kMax, s.number);
    }
    if (verb == "check" || verb == "uncheck") {
        s.verb = Verb::Check;
        // Both words share one verb and differ only in second, with 1 and 0 meaning what row means
        // in Action::Check.
        s.second = verb == "check" ? 1 : 0;
        return n == 2 && w.Number(1, 1, kMax, s.number);
    }
    if (verb == "press")
        return s.verb = Verb::Press, n == 2 && w.Number(1, 1, 3, s.number);
    if (verb == "pick")
        return s.verb = Verb::Pick, n == 2 && w.Number(1, 1, kMax, s.number);
    if (verb == "choose") {
        s.verb = Verb::Choose;
        // Checked before the text is read, since Text does not check its index and a bare "choose"
        // has no second word.
        if (!w.Quoted(1) || w.Text(1).empty())
            return false;
        s.text = w.Text(1);
        s.hasText = true;
        if (n == 2)
            return true;
        // The filter comes as a pair of words, so choose "/a/b" filter 2 has four words and three
        // are always a fault.
        return n == 4 && w.Is(2, "filter") && w.Number(3, 1, kMax, s.second);
    }
    if (verb == "wait") {
        // The word count picks the form: wait 2.5 has only seconds, while wait window 12 5 gives
        // number 12 and 5 seconds. "wait window" alone fails because its second word is not a
        // number.
        if (n == 2)
            return s.verb = Verb::Wait, w.Seconds(1, s.seconds);
        if (n == 4 && (w.Is(1, "window") || w.Is(1, "closed"))) {
            s.verb = w.Is(1, "window") ? Verb::WaitWindow : Verb::WaitClosed;
            return w.Number(2, 1, kMax, s.number) && w.Seconds(3, s.seconds);
        }
        s.verb = Verb::Wait;
        return false;
    }
    return false;
}

std::string At(const std::string& name, int line) {
    return name + ":" + std::to_string(line) + ": ";
}

} // namespace

bool Script::Parse(const std::string& utf8, const std::string& name, Script& script, std::string& error) {
    script.name_ = name;
    // Cleared first so that a Script can be used again. After a bad step it still holds the steps
    // before the fault, so a caller must go by the result.
    script.steps_.clear();
    std::vector<TextLine> lines;
    LineFault fault;
    // The whole text is split before any step is parsed, so a fault such as an unclosed quote near
    // the end is reported ahead of a wrong step near the start.
    if (!ReadTextLines(utf8, lines, fault)) {
        error = DescribeLineFault(name, fault);
        return false;
    }
    for (const TextLine& line : lines) {
        const Words words(line);
        const Form* form = nullptr;
        // Quoted first words match no row, so "click" 3 with the quotes is an unknown step.
        for (const Form& f : kForms)
            if (words.Is(0, f.word))
                form = &f;
        if (form == nullptr) {
            error = At(name, line.number) + Format(HostText::ScriptUnknownStep, {line.tokens[0].text});
            return false;
        }
        Step step;
        step.line = line.number;
        step.source = SourceOf(line);
        if (!ParseStep(words, step)) {
            error = At(name, line.number) + Format(HostText::ScriptUsage, {form->usage});
            return false;
        }
        script.steps_.push_back(std::move(step));
    }
    return true;
}

// The path also serves as the name in Parse's messages. When the file cannot be read, script is
// left as it was, since only Parse changes it.
bool Script::Load(const std::string& path, Script& script, std::string& error) {
    std::string bytes;
    switch (ReadSmallTextFile(path, bytes)) {
    case SmallTextFile::Read:
        return Parse(bytes, path, script, error);
    case SmallTextFile::Folder:
        error = Format(HostText::ScriptIsFolder, {path});
        return false;
    case SmallTextFile::TooLarge:
        error = Format(HostText::ScriptTooLarge, {path});
        return false;
    case SmallTextFile::NotText:
        error = Format(HostText::ScriptNotText, {path});
        return false;
    // Leaves the switch for the general message below, as would any result without a case of its
    // own.
    case SmallTextFile::CannotRead:
        break;
    }
    error = Format(HostText::ScriptCannotRead, {path});
    return false;
}

std::string ScriptText(const std::string& text) {
    std::string literal;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Doubles the dollar sign only where a brace follows: "$5 ${x}" becomes "$5 $${x}". At the
        // last character compare sees just one character, so a final "$" stays single.
        if (text.compare(i, 2, "${") == 0)
            literal += '$';
        literal += text[i];
    }
    return QuotedText(literal);
}

} // namespace orva::screen
