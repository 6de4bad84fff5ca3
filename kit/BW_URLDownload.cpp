// BW_General::URLDownload: an HTTP GET on the runtime's read stream, scheduled
// with its time-out timer on the main run loop in the common modes, so that it
// goes on behind modal dialogs.
#include "BW_File.hpp"
#include "BW_General.hpp"

#include "platform/loop/RunLoop.hpp"
#include "platform/net/HttpStream.hpp"
#include "platform/net/UrlEscape.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::HttpStream;
using Platform::RunLoop;

const double sTimeOutSeconds = 60.0;
const unsigned long sReadBufferSize = 16384;
// Open completed, bytes available, error occurred, end encountered.
const unsigned sStreamEvents = 27;
// The characters that separate the parts of a URL and its query.
const char sDelimiters[] = ":/?#[]@!$&'()*+,;=";

enum { sStatusConnected = 0, sStatusReceiving = 50, sStatusCompleted = 101, sStatusFailed = -1 };

// One running download, the context of its stream client and its timer.
struct URLDownloadParams {
    BW_URL_CallBack callBack;
    void* userData;
    std::string url; // the prepared address: the platform keeps no URL object of its own
    RunLoop::TimerId timer;
    std::unique_ptr<HttpStream> stream;
    BW_String destination;
    BW_File file;
    int status;

    int httpStatus;         // of the final response, 0 until one has begun
    unsigned long maxBytes; // 0: no limit
    unsigned long long received;
    bool fileMade; // the destination was created or emptied by this download

    // A callback may turn the run loop (an alert) and so let the timer or the
    // stream end the download while one of its handlers is still on the
    // stack: the handlers then stop, and the record goes with the last one.
    int handlersRunning;
    bool finalSent; // the final message went out (or the download was abandoned)
    bool terminated;
};

void TerminateDownload(URLDownloadParams* params);

// The downloads started and not yet terminated, for URLDownloadStopAll.
std::vector<URLDownloadParams*>& URLDownload_Running() {
    static std::vector<URLDownloadParams*> running;
    return running;
}

// The download whose callback runs, for URLDownloadHTTPStatus; callbacks
// nest when one turns the run loop.
const URLDownloadParams* sCalling = nullptr;

int URLDownload_Send(URLDownloadParams* params, BW_URL_Message message, double fraction) {
    if (params->callBack == nullptr)
        return 0;
    const URLDownloadParams* outer = sCalling;
    sCalling = params;
    const int answer = params->callBack(message, fraction, params->userData);
    sCalling = outer;
    return answer;
}

// What a download that did not complete made is no file anyone may take
// for the body: it goes.
void URLDownload_Discard(URLDownloadParams* params) {
    params->file.Close();
    if (params->fileMade && params->status != sStatusCompleted)
        BW_File::Delete(BW_Location(params->destination));
    params->fileMade = false;
}

// The end of a download: the file is closed first, so that the receiver of
// the final message may read it at once. Some file systems report a failed
// write only when the file closes.
void URLDownload_Finish(URLDownloadParams* params, BW_URL_Message message) {
    if (params->file.Close() > BW_File::Result_NoFile)
        message = BW_URL_Failed;
    params->status = message == BW_URL_Completed ? sStatusCompleted : sStatusFailed;
    if (message == BW_URL_Failed)
        URLDownload_Discard(params);
    params->finalSent = true;
    URLDownload_Send(params, message, 0.0);
    TerminateDownload(params);
}

bool URLDownload_IsSuccess(int httpStatus) {
    return httpStatus >= 200 && httpStatus <= 299;
}

void URLDownload_Enter(URLDownloadParams* params) {
    ++params->handlersRunning;
}

void URLDownload_Leave(URLDownloadParams* params) {
    if (--params->handlersRunning == 0 && params->terminated)
        delete params;
}

void URLDownload_Connected(HttpStream& stream, URLDownloadParams* params) {
    // An error page, a redirect not followed: not the body asked for.
    params->httpStatus = stream.ResponseStatus();
    if (!URLDownload_IsSuccess(params->httpStatus)) {
        URLDownload_Finish(params, BW_URL_Failed);
        return;
    }
    params->status = sStatusConnected;
    const int answer = URLDownload_Send(params, BW_URL_Connected, 0.0);
    if (params->finalSent)
        return; // ended while the callback ran
    if (answer == BW_URL_Abandon) {
        params->finalSent = true;
        TerminateDownload(params);
        return;
    }
    if (params->file.Open(BW_Location(params->destination), 2) != BW_File::Result_Success) {
        URLDownload_Finish(params, BW_URL_Failed);
        return;
    }
    params->fileMade = true;
}

void URLDownload_BytesAvailable(HttpStream& stream, URLDownloadParams* params) {
    char buffer[sReadBufferSize];
    const long count = stream.Read(buffer, sReadBufferSize);
    if (count > 0) {
        params->received += static_cast<unsigned long long>(count);
        // A cut body (a full disk, a limit) must not pass for the whole one.
        if ((params->maxBytes != 0 && params->received > params->maxBytes) ||
            params->file.WriteBin(buffer, static_cast<unsigned long>(count)) != BW_File::Result_Success) {
            URLDownload_Finish(params, BW_URL_Failed);
            return;
        }
        params->status = sStatusReceiving;
        URLDownload_Send(params, BW_URL_Progress, 0.5);
    } else if (count == 0) {
        URLDownload_Finish(params, BW_URL_Completed);
    } else if (count != HttpStream::kWouldBlock) {
        URLDownload_Finish(params, BW_URL_Failed);
    }
}

void ReadStreamClientCallBack(HttpStream& stream, HttpStream::Event type, URLDownloadParams* params) {
    if (params->finalSent)
        return;
    URLDownload_Enter(params);
    switch (type) {
    case HttpStream::kOpenCompleted:
        URLDownload_Connected(stream, params);
        break;
    case HttpStream::kBytesAvailable:
        URLDownload_BytesAvailable(stream, params);
        break;
    case HttpStream::kErrorOccurred:
        URLDownload_Finish(params, BW_URL_Failed);
        break;
    case HttpStream::kEndEncountered:
        URLDownload_Finish(params, BW_URL_Completed);
        break;
    default:
        break;
    }
    URLDownload_Leave(params);
}

// The time-out counts from the start and is not re-armed by data.
void NetworkTimerProc(RunLoop::TimerId, URLDownloadParams* params) {
    params->timer = 0; // a one-shot timer that fired is gone
    if (params->finalSent)
        return;
    URLDownload_Enter(params);
    URLDownload_Finish(params, BW_URL_Failed);
    URLDownload_Leave(params);
}

// Releases all a download holds; the stream first, so that no event follows.
void TerminateDownload(URLDownloadParams* params) {
    if (params->terminated)
        return;
    params->terminated = true;
    std::vector<URLDownloadParams*>& running = URLDownload_Running();
    running.erase(std::remove(running.begin(), running.end(), params), running.end());
    if (params->stream) {
        params->stream->SetClient(0, {});
        params->stream->Unschedule(RunLoop::Main(), RunLoop::kCommonModes);
        params->stream->Close();
        params->stream.reset();
    }
    params->file.Close();
    params->url.clear();
    if (params->timer != 0) {
        RunLoop::Main().RemoveTimer(params->timer);
        params->timer = 0;
    }
}

// Escapes are removed, then applied again for UTF-8, so that an address that
// arrives partly escaped and partly raw reaches the server in one form.
// Escapes of the characters that delimit a URL's parts stay: decoded, an
// escaped "/", "?", "#" or "&" would change which part a text belongs to.
// The text goes to UTF-8 directly: through the 8-bit default encoding, a
// character outside it would become "?" and start a query.
bool URLDownload_PrepareURL(const BW_String& url, std::string& prepared) {
    const BW_CString bytes = url.ToCStr(BW_String::Encoding_UTF8);
    if (bytes.data == nullptr || bytes.length <= 1)
        return false;
    prepared = Platform::UrlNormalizePercentEscapes(std::string(bytes.data, bytes.length - 1), sDelimiters);
    return !prepared.empty();
}

// Ends a download with no further message; a handler still on the stack
// frees the record when it leaves.
void URLDownload_Stop(URLDownloadParams* params) {
    params->finalSent = true;
    TerminateDownload(params);
    URLDownload_Discard(params);
    if (params->handlersRunning == 0)
        delete params;
}

} // namespace

bool BW_General::URLDownload(const BW_String& url, const BW_Location& destination, BW_URL_CallBack callBack,
                             void* userData) {
    return URLDownload(url, destination, callBack, userData, 0);
}

bool BW_General::URLDownload(const BW_String& url, const BW_Location& destination, BW_URL_CallBack callBack,
                             void* userData, unsigned long maxBytes) {
    if (url.data == nullptr || url.length == 0)
        return false;
    std::string prepared;
    if (!URLDownload_PrepareURL(url, prepared))
        return false;
    std::unique_ptr<HttpStream> stream = HttpStream::CreateGet(prepared);
    if (!stream)
        return false;
    if (!stream->SetFollowRedirects(true))
        return false; // released with the stream, never opened

    URLDownloadParams* params = new URLDownloadParams();
    params->callBack = callBack;
    params->userData = userData;
    params->url = prepared;
    params->timer = 0;
    params->destination = destination;
    params->status = sStatusConnected;
    params->httpStatus = 0;
    params->maxBytes = maxBytes;
    params->received = 0;
    params->fileMade = false;
    params->handlersRunning = 0;
    params->finalSent = false;
    params->terminated = false;

    stream->SetClient(sStreamEvents, [params](HttpStream& s, HttpStream::Event event) {
        ReadStreamClientCallBack(s, event, params);
    });
    if (!stream->Schedule(RunLoop::Main(), RunLoop::kCommonModes) || !stream->Open()) {
        stream->SetClient(0, {});
        stream->Unschedule(RunLoop::Main(), RunLoop::kCommonModes);
        stream->Close();
        delete params;
        return false;
    }
    params->stream = std::move(stream);
    params->timer = RunLoop::Main().AddTimer(
        sTimeOutSeconds, 0.0, [params](RunLoop::TimerId id) { NetworkTimerProc(id, params); },
        RunLoop::kCommonModes);
    URLDownload_Running().push_back(params);
    return true;
}

int BW_General::URLDownloadHTTPStatus() {
    return sCalling != nullptr ? sCalling->httpStatus : 0;
}

bool BW_General::URLDownloadStop(BW_URL_CallBack callBack, void* userData) {
    // A copy: terminating takes each record off the list.
    const std::vector<URLDownloadParams*> running = URLDownload_Running();
    bool stopped = false;
    for (URLDownloadParams* params : running) {
        if (params->callBack != callBack || params->userData != userData)
            continue;
        URLDownload_Stop(params);
        stopped = true;
    }
    return stopped;
}

void BW_General::URLDownloadStopAll() {
    const std::vector<URLDownloadParams*> running = URLDownload_Running();
    for (URLDownloadParams* params : running)
        URLDownload_Stop(params);
}
