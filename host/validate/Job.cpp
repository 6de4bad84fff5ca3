/*
 * Carries a job and its result between processes as JSON files. Each writer builds one object and
 * leaves the file to WriteJson; each reader takes a parsed value from ReadJson and copies it key
 * by key. The keys of a writer and its reader must stay the same, because at() throws on a missing
 * one. The seed and the skip reason are written only when set. A failure comes back as false with
 * a message that names the file.
 */
#include "Job.hpp"

#include "TestCatalogue.hpp"

#include <nlohmann/json.hpp>

#include <fstream>

namespace orva::validate {

namespace {

using nlohmann::json;

bool WriteJson(const std::string& path, const json& value, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // With the replace handler, bytes that are not UTF-8 become U+FFFD; the default handler would
    // throw out of dump instead.
    out << value.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
    // Closed before the test because buffered text may reach the disk only now. A file that could
    // not be opened ends up at the same test, as writing to a failed stream does nothing.
    out.close();
    if (!out)
        error = "cannot write " + path;
    return static_cast<bool>(out);
}

bool ReadJson(const std::string& path, json& value, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    try {
        // An empty or half-written file makes parse throw, so it is reported as an error and not
        // taken for an empty value.
        value = json::parse(in);
        return true;
    } catch (const json::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
}

} // namespace

bool WriteJob(const std::string& path, const Job& job, std::string& error) {
    // job.test must not be null here. The pairs of leaveOut become arrays of two numbers, such as
    // [[2, 3]].
    json value = {
        {"test", job.test->name},         {"bundle", job.bundle},
        {"language", job.language},       {"leaveOut", job.leaveOut},
        {"cycles", job.cycles},           {"outcome", job.outcome},
        {"savedFolder", job.savedFolder}, {"progressFile", job.progressFile},
        {"resultFile", job.resultFile},   {"realFolder", job.realFolder},
        {"watchReport", job.watchReport},
    };
    if (job.seed)
        value["seed"] = *job.seed;
    return WriteJson(path, value, error);
}

bool ReadJob(const std::string& path, Job& job, std::string& error) {
    json value;
    if (!ReadJson(path, value, error))
        return false;
    try {
        // A pointer means nothing in another process, so the test travels by name and is looked up
        // again; an unknown name is an error.
        job.test = FindTest(value.at("test").get<std::string>());
        if (job.test == nullptr) {
            error = path + ": no such test";
            return false;
        }
        // The fields are filled one after the other, so a missing key or a wrong type leaves the
        // earlier ones already changed. Use the job only when true is returned.
        job.bundle = value.at("bundle").get<std::string>();
        job.language = value.at("language").get<int>();
        job.leaveOut = value.at("leaveOut").get<std::vector<std::pair<short, short>>>();
        job.cycles = value.at("cycles").get<int>();
        job.outcome = value.at("outcome").get<std::string>();
        job.savedFolder = value.at("savedFolder").get<std::string>();
        job.progressFile = value.at("progressFile").get<std::string>();
        job.resultFile = value.at("resultFile").get<std::string>();
        job.realFolder = value.at("realFolder").get<std::string>();
        job.watchReport = value.at("watchReport").get<std::string>();
        if (value.contains("seed"))
            job.seed = value.at("seed").get<std::uint32_t>();
        return true;
    } catch (const json::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
}

bool WriteResult(const std::string& path, const JobResult& result, std::string& error) {
    json value = {
        {"failures", result.findings.failures},
        {"notes", result.findings.notes},
        {"openedAddresses", result.openedAddresses},
        {"savedFiles", result.savedFiles},
        {"picks", result.picks},
        {"started", result.started},
    };
    // A missing key means that the test was not skipped, which keeps an empty reason distinct from
    // none.
    if (result.skipped)
        value["skipped"] = *result.skipped;
    return WriteJson(path, value, error);
}

bool ReadResult(const std::string& path, JobResult& result, std::string& error) {
    json value;
    if (!ReadJson(path, value, error))
        return false;
    try {
        // As in ReadJob, a failure part way leaves the result partly filled.
        result.findings.failures = value.at("failures").get<std::vector<std::string>>();
        result.findings.notes = value.at("notes").get<std::vector<std::string>>();
        result.openedAddresses = value.at("openedAddresses").get<std::vector<std::string>>();
        result.savedFiles = value.at("savedFiles").get<std::vector<std::string>>();
        result.picks = value.at("picks").get<int>();
        result.started = value.at("started").get<bool>();
        if (value.contains("skipped"))
            result.skipped = value.at("skipped").get<std::string>();
        return true;
    } catch (const json::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
}

} // namespace orva::validate
