/*
 * Keeps the project's engine choice as an ID and checks it against the modeller's list, which is
 * fetched anew on each call. Changes are checked before they are stored, and reading checks again.
 */
#include "RenderingEngines.hpp"

#include "modeler/RenderingEngineList.hpp"

namespace orva {

using modeler::RenderingEngineList;
using modeler::SameEngine;

GSErrCode RenderingEngines::Current(RenderingEngineID* id) const {
    if (id == nullptr)
        return APIERR_BADPARS;
    const auto engines = RenderingEngineList::Get().Engines();
    if (engines.empty())
        return APIERR_GENERAL;
    *id = engines.front().id;
    // A choice no longer listed is passed over but not cleared, so it counts again if the engine
    // returns.
    if (chosen_) {
        for (const auto& engine : engines)
            if (SameEngine(engine.id, *chosen_))
                *id = *chosen_;
    }
    return NoError;
}

GSErrCode RenderingEngines::Change(const RenderingEngineID* id) {
    if (id == nullptr)
        return APIERR_BADPARS;
    for (const auto& engine : RenderingEngineList::Get().Engines()) {
        if (SameEngine(engine.id, *id)) {
            chosen_ = *id;
            return NoError;
        }
    }
    return APIERR_BADID;
}

GSErrCode RenderingEngines::ChangeToNumber(int number) {
    const auto engines = RenderingEngineList::Get().Engines();
    if (number < 1 || static_cast<std::size_t>(number) > engines.size())
        return APIERR_BADID;
    // Numbers start at 1: number 2 takes engines[1].
    chosen_ = engines[static_cast<std::size_t>(number) - 1].id;
    return NoError;
}

} // namespace orva
