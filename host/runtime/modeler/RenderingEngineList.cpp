/*
 * Keeps one process-wide list behind Get(), with custom_ choosing its source. While custom_ is
 * false, Engines() builds three entries afresh; once Set has run, it returns a copy of engines_,
 * so callers never hold references into the list.
 */
#include "modeler/RenderingEngineList.hpp"

#include "resources/HostTexts.hpp"

#include <utility>

namespace orva::modeler {

bool SameEngine(const RenderingEngineID& a, const RenderingEngineID& b) {
    return a.developerID == b.developerID && a.localID == b.localID;
}

RenderingEngineList& RenderingEngineList::Get() {
    static RenderingEngineList list;
    return list;
}

std::vector<RenderingEngine> RenderingEngineList::Engines() const {
    if (custom_)
        return engines_;
    // Named at each call, so that a change of the host's language shows.
    return {
        {{kHostDeveloperID, 1}, Text(HostText::RenderingEngineBasic)},
        {{kHostDeveloperID, 2}, Text(HostText::RenderingEngineSketch)},
        {{kHostDeveloperID, 3}, Text(HostText::RenderingEnginePhotoreal)},
    };
}

void RenderingEngineList::Set(std::vector<RenderingEngine> engines) {
    engines_.clear();
    for (RenderingEngine& engine : engines) {
        bool known = false;
        for (const RenderingEngine& kept : engines_)
            known = known || SameEngine(kept.id, engine.id);
        if (!known)
            engines_.push_back(std::move(engine));
    }
    // Set even when the given list is empty, so Set({}) leaves no engines instead of bringing the
    // host's own back.
    custom_ = true;
}

void RenderingEngineList::Reset() {
    engines_.clear();
    custom_ = false;
}

} // namespace orva::modeler
