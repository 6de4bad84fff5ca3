// orva-host --fresh: a run that neither reads nor changes the user's own
// settings and reaches no server. The add-ons get a new, empty settings
// folder of their own, removed at the end, and the update server and the
// maker's web site are a loopback port that refuses every connection,
// unless ORVA_UPDATE_SERVER or ORVA_WEB_SITE names them.
#pragma once

#include <string>

namespace orva {

class FreshSettings {
public:
    FreshSettings() = default;
    // Removes the folder if Remove was not called.
    ~FreshSettings();
    FreshSettings(const FreshSettings&) = delete;
    FreshSettings& operator=(const FreshSettings&) = delete;

    // Makes the folder in $TMPDIR (else /tmp) and sets the environment of
    // this process for it: ORVA_SETTINGS_DIR, and the two addresses when
    // they are unset or empty. False, with the reason, when it cannot.
    bool Start(std::string& error);
    // Removes the folder and all it holds; false, with the reason, when it
    // cannot. Does nothing before Start or a second time.
    bool Remove(std::string& error);

    const std::string& Folder() const { return folder_; }
    // http://127.0.0.1:PORT, the address that refuses connections ("" before Start).
    const std::string& ClosedAddress() const { return closedAddress_; }

private:
    std::string folder_;
    std::string closedAddress_;
    // Bound to the port and never listening, for the whole run: connections
    // to it are refused, and no other program can take the port meanwhile.
    int reservedPort_ = -1;
};

} // namespace orva
