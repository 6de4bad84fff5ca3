/*
 * Builds the project record, whose untitled flag follows from an empty location.
 */
#include "ProjectFile.hpp"

namespace orva {

API_ProjectInfo ProjectFile::Info() const {
    API_ProjectInfo info{};
    info.untitled = Untitled();
    info.location = file_;
    return info;
}

} // namespace orva
