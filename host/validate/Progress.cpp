/*
 * Writes a child's progress records as lines of JSON and reads them back to find where the child
 * stopped. WriteProgress and Parse have to agree on the record names and on the fields each kind
 * carries. ReadLastProgress parses the whole file first, then searches it from the end.
 */
#include "Progress.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <vector>

namespace orva::validate {

namespace {

using nlohmann::json;

// Indexed by ProgressRecord::Kind, so the order has to follow the enum's.
constexpr const char* kKindNames[] = {"pick", "answer", "done"};

std::optional<ProgressRecord> Parse(const std::string& line) {
    // With exceptions turned off, a broken line gives a discarded value, which is no object and so
    // fails the next test.
    const json value = json::parse(line, nullptr, false);
    if (!value.is_object() || !value.contains("record") || !value["record"].is_string())
        return std::nullopt;
    ProgressRecord record;
    const std::string kind = value["record"].get<std::string>();
    // A missing field reads as null here and fails its type check, so an incomplete pick is no
    // record.
    if (kind == "pick" && value.value("place", json()).is_number_integer() &&
        value.value("item", json()).is_number_integer() && value.value("text", json()).is_string()) {
        record.kind = ProgressRecord::Kind::Pick;
        record.place = value["place"].get<short>();
        record.item = value["item"].get<short>();
    } else if (kind == "answer" && value.value("text", json()).is_string()) {
        record.kind = ProgressRecord::Kind::Answer;
    } else if (kind == "done") {
        record.kind = ProgressRecord::Kind::Done;
    } else {
        return std::nullopt;
    }
    record.text = value.value("text", std::string());
    return record;
}

} // namespace

void WriteProgress(std::ostream& out, const ProgressRecord& record) {
    json value = {{"record", kKindNames[static_cast<int>(record.kind)]}};
    if (record.kind == ProgressRecord::Kind::Pick) {
        value["place"] = record.place;
        value["item"] = record.item;
    }
    if (record.kind != ProgressRecord::Kind::Done)
        value["text"] = record.text;
    // The replace handler puts a substitute character for invalid UTF-8, where dump would
    // otherwise throw. std::endl flushes each record.
    out << value.dump(-1, ' ', false, json::error_handler_t::replace) << std::endl;
}

LastProgress ReadLastProgress(const std::string& path) {
    std::vector<std::optional<ProgressRecord>> records;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        records.push_back(Parse(line));
    LastProgress last;
    // The last pick or end of the picks, and an answer that is the last
    // record after it.
    for (std::size_t i = records.size(); i > 0; --i) {
        const std::optional<ProgressRecord>& record = records[i - 1];
        if (!record || record->kind == ProgressRecord::Kind::Answer)
            continue;
        const std::optional<ProgressRecord>& after = records.back();
        if (i < records.size() && after && after->kind == ProgressRecord::Kind::Answer)
            last.answer = after->text;
        if (record->kind == ProgressRecord::Kind::Pick) {
            last.pick = std::make_pair(record->place, record->item);
            last.pickText = record->text;
        }
        break;
    }
    return last;
}

} // namespace orva::validate
