// The kit's general services, one group per job, as static members of
// BW_General so that every add-on of the suite reaches them the same way.
#pragma once

#include "ACAPI.hpp"
#include "BW_Location.hpp"
#include "BW_String.hpp"

// --- HTTP download -----------------------------------------------------------

// What a download tells its caller.
enum BW_URL_Message {
    BW_URL_Connected = 0, // the server answered with success (2xx); the file is made next (fraction 0.0)
    BW_URL_Failed = 1,    // no answer, another status, an error, a failed write, too many bytes or the
                          // time-out; final, the download's own file is gone, the destination as it was (0.0)
    BW_URL_Progress = 2,  // a chunk was read and written (always 0.5)
    BW_URL_Completed = 3  // the whole body is at the destination, closed; final (0.0)
};

// The answer to BW_URL_Connected that abandons the download; the answers to
// every other message are ignored.
enum { BW_URL_Abandon = 1 };

// Called on the main thread with (message, fraction, user data).
typedef int (*BW_URL_CallBack)(BW_URL_Message message, double fraction, void* userData);

class BW_General {
public:
    // --- HTTP download ---------------------------------------------------------

    // Starts an HTTP GET of url whose body is to replace the file at
    // destination (the file its links lead to; made when missing). The body
    // goes into a new file of the download's own beside it, made when the
    // server has answered with a status of 200 to 299 (after redirects; a
    // redirect from https to http is refused), which takes the destination's
    // place in one step once the body is whole; until then, and for good when
    // the download does not complete, the destination keeps what it held. The
    // transfer runs on the main run loop; callBack (may be null) then receives
    // BW_URL_Connected, a BW_URL_Progress per chunk and exactly one of
    // BW_URL_Completed or BW_URL_Failed, unless it abandons the download at
    // BW_URL_Connected. Any other status, a failed write or more than maxBytes
    // of body (0: no limit; counted decoded, as a compressed body unpacks) is
    // BW_URL_Failed, which removes the download's own file, as a stop does.
    // The whole transfer has 60 seconds. False, with no callback ever and
    // nothing left running, when it cannot start: an empty or unusable URL,
    // or a destination that is there and is no regular file (a device, a
    // pipe, a folder).
    static bool URLDownload(const BW_String& url, const BW_Location& destination, BW_URL_CallBack callBack,
                            void* userData);
    static bool URLDownload(const BW_String& url, const BW_Location& destination, BW_URL_CallBack callBack,
                            void* userData, unsigned long maxBytes);
    // Inside a download's callback: the status code of the server's final
    // response, or 0 while none has come (no connection, no answer).
    static int URLDownloadHTTPStatus();
    // Ends the running downloads started with callBack and userData, with no
    // further message, and removes the files of their own they were writing.
    // True when there was one.
    static bool URLDownloadStop(BW_URL_CallBack callBack, void* userData);
    // Ends every download still running, with no further message to its
    // callback, removes the files of their own, and leaves nothing of them on
    // the run loop: for an add-on about to be unloaded, whose callbacks must
    // not outlive its code.
    static void URLDownloadStopAll();

    // --- Documents, folders and web pages ---------------------------------------
    //
    // The item is handed to the system, which opens it with the user's
    // default application (a folder in the file manager, an address in the
    // web browser), without waiting for it.

    // False, opening nothing, when there is no file at the location (a folder
    // is no file); true once the request was handed over, whether or not an
    // application then opened the document.
    static bool LaunchDocByLoc(const BW_Location& location);
    // As LaunchDocByLoc, for the location made from the path text.
    static bool LaunchDocByPath(const BW_String& path);
    // False, opening nothing, when the location is no folder.
    static bool OpenFolderByLoc(BW_Location& location);
    // The address as a URI (characters beyond ASCII as their UTF-8 escapes,
    // ASCII byte for byte; see BW_URI.hpp), cut to at most 255 bytes between
    // characters; true when the system accepted it. False for an address
    // holding a lone surrogate, which names no address.
    static bool LaunchURLByPath(const BW_String& url);

    // --- library parts of the full library ---------------------------------------

    // index receives BW_LibPart::IndexFullLib (or IndexFullLibNoCheckLibs);
    // true when it is 0 or more. A part not found shows an alert when
    // showAlert is set: alertText, or common string 85 when alertText is
    // empty.
    static bool GetLPIdxFullLib(const BW_String& name, long& index, bool showAlert,
                                const BW_String& alertText, API_LibTypeID type);
    static bool GetLPIdxFullLibNoCheckLibs(const BW_String& name, long& index, bool showAlert,
                                           const BW_String& alertText, API_LibTypeID type);

    // --- project title and rendering engine --------------------------------------

    // The name of the open project's file, extension included, at most 255
    // units (never half a surrogate pair); empty for a project never saved.
    // untitled (may be null) tells which. False when the host did not answer;
    // title is then empty and *untitled true.
    static bool ArchiCADProjectTitle(BW_String& title, bool* untitled);
    // 1 when the current engine's menu name contains namePart (ignoring
    // case), 0 when not, -1 when the host cannot tell the current engine or
    // its name.
    static int CheckCurrentRenderingEngine(const BW_String& namePart);
    // Makes current the lowest-numbered engine whose menu name contains
    // namePart (ignoring case); true when it is current afterwards.
    static bool SetRenderingEngine(const BW_String& namePart);
};
