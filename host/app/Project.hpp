// The project open in the host: shared by every loaded add-on.
#pragma once

#include "Libraries.hpp"
#include "ProjectFile.hpp"
#include "RenderingEngines.hpp"

namespace orva {

struct Project {
    Libraries libraries;
    ProjectFile file;
    RenderingEngines engines;
};

} // namespace orva
