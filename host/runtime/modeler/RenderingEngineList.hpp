// The rendering engines of the host's modeller: the process's one list,
// which the modeller's functions (GSModeler.hpp) answer from. The host keeps
// which engine is current; the list only says which engines there are.
#pragma once

#include "GSModeler.hpp"

#include <string>
#include <vector>

namespace orva::modeler {

struct RenderingEngine {
    RenderingEngineID id;
    std::string menuName; // UTF-8
};

bool SameEngine(const RenderingEngineID& a, const RenderingEngineID& b);

// The developer number of the host's own engines ("ORVA").
constexpr unsigned int kHostDeveloperID = 0x4F525641u;

class RenderingEngineList {
public:
    static RenderingEngineList& Get();

    // The engines in menu order (number 1 first): the list given to Set, or
    // the host's own engines with their names in the host's language.
    std::vector<RenderingEngine> Engines() const;
    // Replaces the host's own engines (tests, or a host that offers others).
    // An identifier given twice keeps its first entry only.
    void Set(std::vector<RenderingEngine> engines);
    // Back to the host's own engines.
    void Reset();

private:
    RenderingEngineList() = default;

    bool custom_ = false;
    std::vector<RenderingEngine> engines_;
};

} // namespace orva::modeler
