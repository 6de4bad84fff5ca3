// BW_General::URLDownload: an HTTP GET on the runtime's read stream, scheduled
// with its time-out timer on the main run loop in the common modes, so that it
// goes on behind modal dialogs. The body goes into a new file of the
// download's own beside the destination, which takes the destination's place
// only once the body is complete: what was there stays until then, and stays
// for good when the download fails.
#include "BW_File.hpp"
#include "BW_General.hpp"

#include "platform/loop/RunLoop.hpp"
#include "platform/net/HttpStream.hpp"
#include "platform/net/UrlEscape.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Platform::HttpStream;
using Platform::RunLoop;

const double sTimeOutSeconds = 60.0;
const unsigned long sReadBufferSize = 16384;
// The characters that separate the parts of a URL and its query.
const char sDelimiters[] = ":/?#[]@!$&'()*+,;=";

enum { sStatusConnected = 0, sStatusReceiving = 50, sStatusCompleted = 101, sStatusFailed = -1 };

// What the stream client and the timer hold of their download: they look
// it up by its id, and look again after every call of the callback, which
// may have ended it.
typedef unsigned long long URLDownloadId;

// One running download. The list of running downloads owns it, and its
// end stops the download: the stream and the timer go, and the file of its
// own unless it took the destination's place.
struct URLDownloadParams {
    URLDownloadParams(URLDownloadId id_, BW_URL_CallBack callBack_, void* userData_, std::string url_,
                      const BW_String& destination_, unsigned long maxBytes_)
        : id(id_), callBack(callBack_), userData(userData_), url(std::move(url_)), destination(destination_),
          maxBytes(maxBytes_) {}
    URLDownloadParams(const URLDownloadParams&) = delete;
    URLDownloadParams& operator=(const URLDownloadParams&) = delete;
    ~URLDownloadParams();

    const URLDownloadId id;
    BW_URL_CallBack callBack = nullptr;
    void* userData = nullptr;
    std::string url; // the prepared address: the platform keeps no URL object of its own
    RunLoop::TimerId timer = 0;
    std::unique_ptr<HttpStream> stream;
    BW_String destination; // where its links lead: the file the body replaces
    BW_File file;          // the download's own file beside it, while written
    BW_Location written;   // where that file is
    int status = sStatusConnected;

    int httpStatus = 0;         // of the final response, 0 until one has begun
    unsigned long maxBytes = 0; // 0: no limit
    unsigned long long received = 0;
    bool fileMade = false; // the download's own file exists
};

// The running downloads, in the order they started; a download ends when
// it leaves. The list's own end (the module unloaded, the process ending)
// stops none of them: the run loop and the streams may be gone before it.
// An add-on stops its downloads before it is unloaded (URLDownloadStopAll).
struct URLDownloadList {
    std::vector<std::unique_ptr<URLDownloadParams>> running;
    ~URLDownloadList() {
        for (std::unique_ptr<URLDownloadParams>& params : running)
            static_cast<void>(params.release());
    }
};

std::vector<std::unique_ptr<URLDownloadParams>>& URLDownload_Running() {
    static URLDownloadList list;
    return list.running;
}

URLDownloadParams* URLDownload_Find(URLDownloadId id) {
    for (const std::unique_ptr<URLDownloadParams>& params : URLDownload_Running())
        if (params->id == id)
            return params.get();
    return nullptr;
}

// Ends the download, if it still runs, with no further message.
void URLDownload_End(URLDownloadId id) {
    std::vector<std::unique_ptr<URLDownloadParams>>& running = URLDownload_Running();
    const auto at =
        std::find_if(running.begin(), running.end(),
                     [id](const std::unique_ptr<URLDownloadParams>& params) { return params->id == id; });
    if (at == running.end())
        return;
    // Off the list before it stops, so that nothing finds it half stopped.
    const std::unique_ptr<URLDownloadParams> ended = std::move(*at);
    running.erase(at);
}

// The status of the download whose callback runs, for URLDownloadHTTPStatus;
// callbacks nest when one turns the run loop.
int sCallingHTTPStatus = 0;

int URLDownload_Send(const URLDownloadParams* params, BW_URL_Message message, double fraction) {
    if (params->callBack == nullptr)
        return 0;
    const int outer = sCallingHTTPStatus;
    sCallingHTTPStatus = params->httpStatus;
    const int answer = params->callBack(message, fraction, params->userData);
    sCallingHTTPStatus = outer;
    return answer;
}

// Releases the stream and the timer, the stream first so that no event
// follows; nothing reaches the download's handlers afterwards.
void TerminateDownload(URLDownloadParams* params) {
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

// The download's own file goes unless it took the destination's place: a
// body that did not complete is nothing anyone may take for the whole, and
// the destination keeps what it held.
void URLDownload_Discard(URLDownloadParams* params) {
    params->file.Close();
    if (params->fileMade)
        BW_File::Delete(params->written);
    params->fileMade = false;
}

URLDownloadParams::~URLDownloadParams() {
    TerminateDownload(this);
    URLDownload_Discard(this);
}

// The whole body takes the destination's place in one step.
bool URLDownload_Deliver(URLDownloadParams* params) {
    if (!params->fileMade)
        return false;
    if (BW_File::ReplaceWithFile(BW_Location(params->destination), params->written) !=
        BW_File::Result_Success)
        return false;
    params->fileMade = false;
    return true;
}

// The end of a download: the file is closed and in place first, so that the
// receiver of the final message may read it at once. Some file systems
// report a failed write only when the file closes. The stream and the timer
// are released before the message, so that none of their events can follow
// it, even while the callback turns the run loop; the download stays among
// the running ones until the message has been received.
void URLDownload_Finish(URLDownloadParams* params, BW_URL_Message message) {
    if (params->file.Close() > BW_File::Result_NoFile)
        message = BW_URL_Failed;
    if (message == BW_URL_Completed && !URLDownload_Deliver(params))
        message = BW_URL_Failed;
    params->status = message == BW_URL_Completed ? sStatusCompleted : sStatusFailed;
    if (message == BW_URL_Failed)
        URLDownload_Discard(params);
    TerminateDownload(params);
    const URLDownloadId id = params->id;
    URLDownload_Send(params, message, 0.0);
    URLDownload_End(id);
}

bool URLDownload_IsSuccess(int httpStatus) {
    return httpStatus >= 200 && httpStatus <= 299;
}

void URLDownload_Connected(HttpStream& stream, URLDownloadParams* params) {
    // An error page, a redirect not followed: not the body asked for.
    params->httpStatus = stream.ResponseStatus();
    if (!URLDownload_IsSuccess(params->httpStatus)) {
        URLDownload_Finish(params, BW_URL_Failed);
        return;
    }
    params->status = sStatusConnected;
    const URLDownloadId id = params->id;
    const int answer = URLDownload_Send(params, BW_URL_Connected, 0.0);
    params = URLDownload_Find(id);
    if (params == nullptr)
        return; // ended while the callback ran
    if (answer == BW_URL_Abandon) {
        URLDownload_End(id);
        return;
    }
    if (params->file.OpenTemporary(BW_Location(params->destination)) != BW_File::Result_Success) {
        URLDownload_Finish(params, BW_URL_Failed);
        return;
    }
    params->file.GetLocation(params->written);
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

void ReadStreamClientCallBack(HttpStream& stream, HttpStream::Event type, URLDownloadId id) {
    URLDownloadParams* params = URLDownload_Find(id);
    if (params == nullptr)
        return;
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
}

// The time-out counts from the start and is not re-armed by data.
void NetworkTimerProc(RunLoop::TimerId, URLDownloadId id) {
    URLDownloadParams* params = URLDownload_Find(id);
    if (params == nullptr)
        return;
    params->timer = 0; // a one-shot timer that fired is gone
    URLDownload_Finish(params, BW_URL_Failed);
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

// The file the body is to replace: the end of the destination's links, so
// that a link stays a link. Something there that is no regular file (a
// device, a pipe, a folder) is no destination.
bool URLDownload_Destination(const BW_Location& destination, BW_String& target) {
    IO::Location resolved;
    if (IO::FileSystem::ResolveLinks(destination, &resolved) != NoError)
        return false;
    const BW_Location end(resolved);
    int entry = BW_File::Entry_Other;
    if (BW_File::GetEntry(end, &entry) != BW_File::Result_Success || entry == BW_File::Entry_Other)
        return false;
    target = end;
    return true;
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
    BW_String target;
    if (!URLDownload_Destination(destination, target))
        return false;
    std::unique_ptr<HttpStream> stream = HttpStream::CreateGet(prepared);
    if (!stream)
        return false;
    // The limit counts the body as it is decoded: a small compressed body
    // that would unpack to gigabytes ends at the limit.
    if (!stream->SetFollowRedirects(true) || !stream->SetMaxBodyBytes(maxBytes))
        return false; // released with the stream, never opened

    static URLDownloadId sLastId = 0;
    std::unique_ptr<URLDownloadParams> params(
        new URLDownloadParams(++sLastId, callBack, userData, prepared, target, maxBytes));
    const URLDownloadId id = params->id;
    params->stream = std::move(stream);
    params->stream->SetClient(HttpStream::kAllEvents, [id](HttpStream& s, HttpStream::Event event) {
        ReadStreamClientCallBack(s, event, id);
    });
    if (!params->stream->Schedule(RunLoop::Main(), RunLoop::kCommonModes) || !params->stream->Open())
        return false; // the record's end releases the stream
    params->timer = RunLoop::Main().AddTimer(
        sTimeOutSeconds, 0.0, [id](RunLoop::TimerId timer) { NetworkTimerProc(timer, id); },
        RunLoop::kCommonModes);
    URLDownload_Running().push_back(std::move(params));
    return true;
}

int BW_General::URLDownloadHTTPStatus() {
    return sCallingHTTPStatus;
}

// The downloads' ids are taken first: each end takes one off the list.
bool BW_General::URLDownloadStop(BW_URL_CallBack callBack, void* userData) {
    std::vector<URLDownloadId> mine;
    for (const std::unique_ptr<URLDownloadParams>& params : URLDownload_Running())
        if (params->callBack == callBack && params->userData == userData)
            mine.push_back(params->id);
    for (const URLDownloadId id : mine)
        URLDownload_End(id);
    return !mine.empty();
}

void BW_General::URLDownloadStopAll() {
    std::vector<URLDownloadId> all;
    for (const std::unique_ptr<URLDownloadParams>& params : URLDownload_Running())
        all.push_back(params->id);
    for (const URLDownloadId id : all)
        URLDownload_End(id);
}
