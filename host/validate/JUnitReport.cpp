// JUnit XML as Jenkins, GitLab and GitHub's test reporters read it: a
// testsuite per bundle and repetition, a testcase per test, <failure> with
// every failure, <skipped> with the reason.
#include "Reports.hpp"
#include "text/UTF8Sequence.hpp"

#include <pugixml.hpp>

#include <cstdio>
#include <ctime>

namespace orva::validate {

namespace {

// Text an XML 1.0 document may hold: what is not UTF-8 (an add-on's output
// may be anything), control characters but tab and line ends, and the two
// non-characters U+FFFE and U+FFFF become U+FFFD.
std::string XmlText(const std::string& bytes) {
    static const char kReplacement[] = "\xEF\xBF\xBD";
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::string text;
    // The index moves by whole characters, not bytes; each branch below advances it by at least
    // one, so the loop ends on any input.
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t c;
        const std::size_t length = Platform::Codec::DecodeCharacter(p + i, bytes.size() - i, c);
        // c has no initial value, so length must be tested first: 0 means that nothing was decoded
        // here.
        const bool allowed =
            length != 0 && (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') && c != 0xFFFE && c != 0xFFFF;
        if (!allowed) {
            text += kReplacement;
            // A byte that starts no character is passed over alone and the next one is tried
            // afresh: the bytes 61 FF 62 become a, U+FFFD, b. A decoded but forbidden character
            // goes as a whole, so the three bytes of U+FFFE give one replacement.
            i += length == 0 ? 1 : length;
            continue;
        }
        // Markup characters such as < and & are copied as they are, because pugixml escapes them
        // when it saves.
        text.append(bytes, i, length);
        i += length;
    }
    return text;
}

// Ends each line with a newline, the last one too. No lines give an empty text, which WriteJUnit
// relies on to leave out system-out.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return XmlText(text);
}

// Seconds as CI systems show them: to the millisecond.
std::string Time(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// Shared by the root and the suites, so both carry the same attributes. Every fault is counted as
// a failure, hence the fixed 0 for errors; tests includes the skipped ones.
void SetCounts(pugi::xml_node node, int tests, int failures, int skipped, double seconds) {
    node.append_attribute("tests") = tests;
    node.append_attribute("failures") = failures;
    node.append_attribute("errors") = 0;
    node.append_attribute("skipped") = skipped;
    node.append_attribute("time") = Time(seconds).c_str();
}

} // namespace

bool WriteJUnit(const std::string& path, const RunReport& report, std::string& error) {
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node suites = document.append_child("testsuites");
    suites.append_attribute("name") = "orva-validate";
    // The root's time is the sum of the runs' own times, not the time between the first start and
    // the last end.
    double total = 0.0;
    for (const BundleRun& run : report.runs)
        total += run.seconds;
    SetCounts(suites,
              report.Count(TestResult::Status::Passed) + report.Count(TestResult::Status::Failed) +
                  report.Count(TestResult::Status::Skipped),
              report.Count(TestResult::Status::Failed), report.Count(TestResult::Status::Skipped), total);
    char timestamp[32];
    // Taken once and in UTC, so all suites carry the same timestamp: the moment the report is
    // built, not the start of a run.
    const std::time_t now = std::time(nullptr);
    std::strftime(timestamp, sizeof timestamp, "%Y-%m-%dT%H:%M:%S", std::gmtime(&now));

    for (const BundleRun& run : report.runs) {
        pugi::xml_node suite = suites.append_child("testsuite");
        std::string name = run.name;
        // The second of three repetitions gets " (run 2 of 3)" after its name, which keeps the
        // suites of one bundle apart.
        if (report.repetitions > 1)
            name +=
                " (run " + std::to_string(run.repetition) + " of " + std::to_string(report.repetitions) + ")";
        suite.append_attribute("name") = XmlText(name).c_str();
        int failures = 0;
        int skipped = 0;
        for (const TestResult& test : run.tests) {
            failures += test.status == TestResult::Status::Failed ? 1 : 0;
            skipped += test.status == TestResult::Status::Skipped ? 1 : 0;
        }
        SetCounts(suite, static_cast<int>(run.tests.size()), failures, skipped, run.seconds);
        suite.append_attribute("timestamp") = timestamp;
        pugi::xml_node properties = suite.append_child("properties");
        auto property = [&](const char* key, const std::string& value) {
            pugi::xml_node p = properties.append_child("property");
            p.append_attribute("name") = key;
            p.append_attribute("value") = XmlText(value).c_str();
        };
        property("bundle", run.bundle);
        property("strictness", std::to_string(report.strictness));
        property("repetition", std::to_string(run.repetition));
        // Left out when the run has no seed, since a 0 would read as a seed that was used.
        if (run.seed)
            property("seed", std::to_string(*run.seed));

        // "Tools.bundle" gives "orva-validate.Tools". Without that ending rfind answers npos and
        // substr keeps the whole name. The repetition is not part of it, so a test has the same
        // class name in each run.
        const std::string className = "orva-validate." + run.name.substr(0, run.name.rfind(".bundle"));
        for (const TestResult& test : run.tests) {
            pugi::xml_node testcase = suite.append_child("testcase");
            testcase.append_attribute("classname") = XmlText(className).c_str();
            testcase.append_attribute("name") = test.test->name;
            testcase.append_attribute("time") = Time(test.seconds).c_str();
            if (test.status == TestResult::Status::Failed) {
                pugi::xml_node failure = testcase.append_child("failure");
                // A test marked Failed must hold at least one failure, as front() on an empty
                // vector is undefined. The message shows the first one alone; the element's text
                // below lists them all, the first included.
                failure.append_attribute("message") = XmlText(test.failures.front()).c_str();
                failure.append_attribute("type") = test.test->name;
                failure.append_child(pugi::node_pcdata).set_value(Joined(test.failures).c_str());
            } else if (test.status == TestResult::Status::Skipped) {
                testcase.append_child("skipped").append_attribute("message") =
                    XmlText(test.skipReason).c_str();
            }
            // Notes come before the output, whatever the test's status. The output is cleaned on
            // its own, as Joined has already cleaned the notes.
            const std::string out = Joined(test.notes) + XmlText(test.output);
            if (!out.empty())
                testcase.append_child("system-out").append_child(pugi::node_pcdata).set_value(out.c_str());
        }
    }
    // The tree is in memory until here, so a failure to write shows only now, as a false from
    // save_file.
    if (!document.save_file(path.c_str(), "  ", pugi::format_default, pugi::encoding_utf8)) {
        error = "cannot write the JUnit report " + path;
        return false;
    }
    return true;
}

} // namespace orva::validate
