// The open project's file: where it was saved, or nothing for a project
// that was never saved (untitled).
#pragma once

#include "ACAPI.hpp"

namespace orva {

class ProjectFile {
public:
    bool Untitled() const { return file_.IsEmpty(); }
    const IO::Location& Location() const { return file_; }
    // An empty location makes the project untitled.
    void Set(const IO::Location& file) { file_ = file; }
    // The record of ACAPI_Environment 'PROJ'.
    API_ProjectInfo Info() const;

private:
    IO::Location file_;
};

} // namespace orva
