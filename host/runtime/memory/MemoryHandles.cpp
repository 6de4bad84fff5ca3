// Memory-manager handles over malloc/realloc/free. A handle is the address
// of a small header whose first field is the block pointer, so that
// dereferencing the handle yields the block wherever it has moved.
#include "GSRoot.hpp"

#include <cstdlib>

namespace {
struct HandleHeader {
    char* block; // must stay the first field: a GSHandle points at it
    GSSize size;
};
HandleHeader* HeaderOf(GSHandle handle) {
    return reinterpret_cast<HandleHeader*>(handle);
}
} // namespace

GSHandle BMAllocateHandle(GSSize nBytes, GSFlags /*flags*/, short /*actionCode*/) {
    if (nBytes < 0)
        return nullptr;
    auto* header = static_cast<HandleHeader*>(std::malloc(sizeof(HandleHeader)));
    if (header == nullptr)
        return nullptr;
    // malloc(0) may return null; a one-byte block keeps "no block" meaning failure.
    header->block = static_cast<char*>(std::malloc(nBytes > 0 ? static_cast<std::size_t>(nBytes) : 1));
    if (header->block == nullptr) {
        std::free(header);
        return nullptr;
    }
    header->size = nBytes;
    return &header->block;
}

GSHandle BMReallocHandle(GSHandle handle, GSSize nBytes, GSFlags /*flags*/, short /*actionCode*/) {
    if (handle == nullptr || nBytes < 0)
        return nullptr;
    HandleHeader* header = HeaderOf(handle);
    char* moved =
        static_cast<char*>(std::realloc(header->block, nBytes > 0 ? static_cast<std::size_t>(nBytes) : 1));
    if (moved == nullptr)
        return nullptr;
    header->block = moved;
    header->size = nBytes;
    return handle;
}

GSSize BMGetHandleSize(GSHandle handle) {
    return handle == nullptr ? 0 : HeaderOf(handle)->size;
}

void BMKillHandle(GSHandle* handle) {
    if (handle == nullptr || *handle == nullptr)
        return;
    HandleHeader* header = HeaderOf(*handle);
    std::free(header->block);
    std::free(header);
    *handle = nullptr;
}
