// Which of the modeller's rendering engines is current in the project. The
// engines themselves are the modeller's (the runtime's engine list).
#pragma once

#include "ACAPI.hpp"

#include <optional>

namespace orva {

class RenderingEngines {
public:
    // The engine chosen last, while the modeller still offers it; otherwise
    // the modeller's first engine. APIERR_GENERAL when it offers none.
    GSErrCode Current(RenderingEngineID* id) const;
    // APIERR_BADPARS for an absent id, APIERR_BADID for an engine the
    // modeller does not offer; the current engine is then unchanged.
    GSErrCode Change(const RenderingEngineID* id);
    // Engine number `number` of the modeller's list (from 1) becomes current;
    // APIERR_BADID when there is no such number.
    GSErrCode ChangeToNumber(int number);

private:
    std::optional<RenderingEngineID> chosen_;
};

} // namespace orva
