// An HTTPS server on 127.0.0.1 for tests: `openssl s_server` with a
// certificate made for the occasion and signed by nobody anyone trusts.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace OrvaTest {

class TestTlsServer {
public:
    TestTlsServer();
    ~TestTlsServer();
    TestTlsServer(const TestTlsServer&) = delete;
    TestTlsServer& operator=(const TestTlsServer&) = delete;

    // Empty when the server could not be started; Problem() says why.
    bool Running() const { return mPid > 0 && mProblem.empty(); }
    const std::string& Problem() const { return mProblem; }
    std::string Url(const std::string& target) const;

private:
    std::string mDir;
    std::uint16_t mPort = 0;
    pid_t mPid = -1;
    std::string mProblem;
};

} // namespace OrvaTest
