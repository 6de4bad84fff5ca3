/*
 * Runs an HTTPS server for tests as a child openssl process and scripts it through files. The
 * constructor makes a scratch folder, a certificate and a www folder, starts s_server there and
 * polls until the port accepts; the first step that fails leaves its reason in mProblem. Serve
 * writes a whole response under www, where the child looks it up by name when a GET arrives. The
 * destructor ends the child before deleting the folder.
 */
#include "TestTlsServer.hpp"

#include "TestHttpServer.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

extern char** environ;

namespace OrvaTest {

namespace {

// Starts argv[0] from the PATH with its output discarded, in folder when
// one is given.
pid_t Spawn(const std::vector<std::string>& args, const std::string& folder = "") {
    // These pointers borrow the strings in args, which must outlive the spawn call.
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    // posix_spawnp returns its error instead of setting errno, and pid is reset because a failed
    // call leaves it unspecified.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool RunToCompletion(const std::vector<std::string>& args) {
    const pid_t pid = Spawn(args);
    int status = 0;
    // The pid check comes first because waitpid(-1) would wait for just any child. A child ended
    // by a signal counts as a failure.
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Accepts(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

} // namespace

TestTlsServer::TestTlsServer() {
    char pattern[] = "/tmp/orva-tls-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        mProblem = "no temporary folder";
        return;
    }
    mDir = pattern;
    const std::string key = mDir + "/key.pem";
    const std::string cert = mDir + "/cert.pem";
    if (!RunToCompletion({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                          "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", cert, "-days",
                          "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"})) {
        mProblem = "openssl cannot make a certificate (is the openssl package installed?)";
        return;
    }
    // -HTTP answers "GET /name" with the file ./name, a whole response.
    const std::string documents = mDir + "/www";
    if (::mkdir(documents.c_str(), 0700) != 0) {
        mProblem = "no folder for the responses";
        return;
    }
    mPort = TestHttpServer::UnusedPort();
    // -HTTP resolves names against the working directory, hence the folder argument; cert and key
    // are absolute paths and still resolve from there.
    mPid = Spawn({"openssl", "s_server", "-quiet", "-HTTP", "-accept", "127.0.0.1:" + std::to_string(mPort),
                  "-cert", cert, "-key", key},
                 documents);
    if (mPid <= 0) {
        mProblem = "openssl s_server does not start";
        return;
    }
    // Up to 500 tries 10 ms apart, about five seconds. Running out ends the loop just as success
    // does, so the port is asked once more.
    for (int i = 0; i < 500 && !Accepts(mPort); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!Accepts(mPort))
        mProblem = "openssl s_server does not listen";
}

TestTlsServer::~TestTlsServer() {
    if (mPid > 0) {
        ::kill(mPid, SIGTERM);
        int status = 0;
        ::waitpid(mPid, &status, 0);
    }
    if (!mDir.empty()) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(mDir, ignored);
    }
}

bool TestTlsServer::Serve(const std::string& target, const std::string& response) {
    if (mDir.empty() || target.size() < 2 || target[0] != '/' || target.find("..") != std::string::npos ||
        target.back() == '/')
        return false;
    // The leading slash goes because joining an absolute path would discard the www part: "/a/b"
    // becomes www/a/b.
    const std::filesystem::path file = std::filesystem::path(mDir + "/www") / target.substr(1);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << response;
    // Flushing here brings out a failed open or write, including one caused by a folder that could
    // not be created above.
    return static_cast<bool>(out.flush());
}

std::string TestTlsServer::Response(int status, const std::string& body,
                                    const std::vector<std::string>& headers) {
    std::string response = "HTTP/1.1 " + std::to_string(status) + " Status\r\n";
    // The length counts bytes, not characters: a body of "é" in UTF-8 gives 2.
    response += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n";
    for (const std::string& header : headers)
        response += header + "\r\n";
    return response + "\r\n" + body;
}

std::string TestTlsServer::Url(const std::string& target) const {
    return "https://127.0.0.1:" + std::to_string(mPort) + target;
}

} // namespace OrvaTest
