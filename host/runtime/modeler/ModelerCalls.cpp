// The modeller's functions of GSModeler.hpp, over the process's engine list.
#include "GSModeler.hpp"
#include "modeler/RenderingEngineList.hpp"

using orva::modeler::RenderingEngineList;

// The count is the upper bound for EXPGetRendMDID's index: with the host's three engines, 1 to 3
// are valid.
int EXPGetRendCount(void) {
    return static_cast<int>(RenderingEngineList::Get().Engines().size());
}

GSErrCode EXPGetRendMDID(int index, RenderingEngineID* id) {
    if (id == nullptr)
        return EXPErr_BadParameter;
    const auto engines = RenderingEngineList::Get().Engines();
    // Numbers start at 1, so index 1 reads engines[0]. Testing for less than 1 first keeps a
    // negative index out of the unsigned cast.
    if (index < 1 || static_cast<std::size_t>(index) > engines.size())
        return EXPErr_NoSuchEngine;
    *id = engines[static_cast<std::size_t>(index) - 1].id;
    return NoError;
}

GSErrCode EXPGetRendMenuStr(const RenderingEngineID& id, GS::UniString* menuName) {
    if (menuName == nullptr)
        return EXPErr_BadParameter;
    // Engines() returns a temporary vector, which the range-for keeps alive until the loop ends.
    for (const auto& engine : RenderingEngineList::Get().Engines()) {
        if (orva::modeler::SameEngine(engine.id, id)) {
            *menuName = GS::UniString(engine.menuName.c_str(), GS::CC_UTF8);
            return NoError;
        }
    }
    return EXPErr_NoSuchEngine;
}
