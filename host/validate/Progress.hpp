// How far a child got, for the validator to tell where it died: the child
// writes one record a line to its job's progress file (progress.jsonl),
// each a JSON object flushed as it is written, so that whatever ends the
// process leaves every record before it whole:
//
//   {"record":"pick","place":1,"item":2,"text":"menu 32501 “…” item 2 “…”"}
//       a menu item is picked: the menu's place among the add-on's menus
//       (from 1), the item, and the pick in words
//   {"record":"answer","text":"window 32610 “…”: type “0” into field 7"}
//       an answer given in a window under the pick
//   {"record":"done"}
//       the picks are over; what happens from here on belongs to no item
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace orva::validate {

struct ProgressRecord {
    enum class Kind { Pick, Answer, Done };
    Kind kind = Kind::Done;
    short place = 0; // a pick's
    short item = 0;  // a pick's
    std::string text;
};

void WriteProgress(std::ostream& out, const ProgressRecord& record);

// Where the child was when its progress file ends.
struct LastProgress {
    std::optional<std::pair<short, short>> pick; // (place, item) of the pick under way; none once done
    std::string pickText;
    std::string answer; // the last answer under that pick, when nothing came after it
};
// A line that is no record (a file cut short) counts as something that
// came after the answer before it.
LastProgress ReadLastProgress(const std::string& path);

} // namespace orva::validate
