// HttpStream as the runtime has it: each member forwards to the network
// module (net/NetModule.hpp), which CreateGet loads the first time.
#include "net/NetModule.hpp"

namespace Platform {

// Pairs the module's table with the one stream made through it. The stream stays null until
// createGet succeeds, so the destructor releases only a stream that exists, and net must be set
// before stream.
struct HttpStream::Impl {
    const Net::Operations* net = nullptr;
    Net::Stream* stream = nullptr;

    ~Impl() {
        if (stream != nullptr)
            net->release(stream);
    }
};

std::unique_ptr<HttpStream> HttpStream::CreateGet(const std::string& url) {
    const Net::Operations* net = Net::Module();
    if (net == nullptr)
        return nullptr;
    auto impl = std::make_shared<Impl>();
    impl->net = net;
    // The wrapper has to exist before the module's stream, because createGet is told its owner. If
    // createGet gives null, leaving the function destroys the wrapper, and both destructors then
    // skip their calls on the null stream.
    std::unique_ptr<HttpStream> stream(new HttpStream(impl));
    impl->stream = net->createGet(url, stream.get());
    if (impl->stream == nullptr)
        return nullptr;
    return stream;
}

HttpStream::HttpStream(std::shared_ptr<Impl> impl) : mImpl(std::move(impl)) {}

// This body runs before mImpl is dropped, so detach comes before the release in ~Impl, the order
// the module's table asks for.
HttpStream::~HttpStream() {
    if (mImpl->stream != nullptr)
        mImpl->net->detach(*mImpl->stream);
}

// Like the forwarding members below, this uses the stream without a null check: CreateGet returns
// only objects whose stream was made.
bool HttpStream::SetFollowRedirects(bool follow) {
    return mImpl->net->setFollowRedirects(*mImpl->stream, follow);
}

bool HttpStream::SetMaxBodyBytes(std::uint64_t limit) {
    return mImpl->net->setMaxBodyBytes(*mImpl->stream, limit);
}

void HttpStream::SetClient(unsigned events, Client client) {
    mImpl->net->setClient(*mImpl->stream, events, std::move(client));
}

bool HttpStream::Schedule(RunLoop& loop, RunLoop::Modes modes) {
    return mImpl->net->schedule(*mImpl->stream, loop, modes);
}

void HttpStream::Unschedule(RunLoop& loop, RunLoop::Modes modes) {
    mImpl->net->unschedule(*mImpl->stream, loop, modes);
}

bool HttpStream::Open() {
    return mImpl->net->open(*mImpl->stream);
}

long HttpStream::Read(void* buffer, std::size_t max) {
    return mImpl->net->read(*mImpl->stream, buffer, max);
}

bool HttpStream::HasBytesAvailable() const {
    return mImpl->net->hasBytesAvailable(*mImpl->stream);
}

void HttpStream::Close() {
    mImpl->net->close(*mImpl->stream);
}

HttpStream::Status HttpStream::GetStatus() const {
    return mImpl->net->status(*mImpl->stream);
}

int HttpStream::ResponseStatus() const {
    return mImpl->net->responseStatus(*mImpl->stream);
}

std::string HttpStream::ErrorText() const {
    return mImpl->net->errorText(*mImpl->stream);
}

} // namespace Platform
