// An HTTPS server on 127.0.0.1 for tests: `openssl s_server` with a
// certificate made for the occasion and signed by nobody anyone trusts
// (CertificateFile names it, for a client told to trust it). Each target
// answers with the whole HTTP response scripted for it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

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
    // The certificate, as a file of trusted authorities (SSL_CERT_FILE).
    std::string CertificateFile() const { return mDir + "/cert.pem"; }
    // Makes this process's HTTP streams trust the server (and only it) for
    // as long as it lives.
    class Trusted {
    public:
        explicit Trusted(const TestTlsServer& server) {
            ::setenv("SSL_CERT_FILE", server.CertificateFile().c_str(), 1);
        }
        ~Trusted() { ::unsetenv("SSL_CERT_FILE"); }
        Trusted(const Trusted&) = delete;
        Trusted& operator=(const Trusted&) = delete;
    };
    // Scripts the response to "GET target" (a path, without "..", query or
    // final "/"): the status line, the headers and the body, each header line
    // ending in CRLF. False when it cannot be written.
    bool Serve(const std::string& target, const std::string& response);
    // A response of that status and body; headers are lines without CRLF.
    static std::string Response(int status, const std::string& body,
                                const std::vector<std::string>& headers = {});

private:
    std::string mDir;
    std::uint16_t mPort = 0;
    pid_t mPid = -1;
    std::string mProblem;
};

} // namespace OrvaTest
