/*
 * Answers environment selectors and library part calls by passing them to the project's libraries,
 * file and engines, then copying the result into the caller's records. Null or malformed arguments
 * come back as error codes. A search works from name and kind to an index, while a get starts from
 * the index; both fill the record the same way.
 */
#include "ProjectCalls.hpp"

#include <algorithm>

namespace orva {

namespace {

// Relies on the accepted kinds having consecutive values from object to macro.
bool IsKind(API_LibTypeID kind) {
    return kind >= APILib_ObjectID && kind <= APILib_MacroID;
}

// The record's name, when it is terminated inside its field.
bool RecordName(const API_LibPart& libPart, GS::UniString& name) {
    const GS::UniChar* begin = libPart.documentName;
    // The search stops at the field's end, so a name that fills the field without a terminator is
    // refused rather than read past.
    const GS::UniChar* end = std::find(begin, begin + API_LibPartNameLen, GS::UniChar(0));
    if (end == begin + API_LibPartNameLen)
        return false;
    name = GS::UniString(begin, static_cast<std::size_t>(end - begin));
    return true;
}

void FillRecord(API_LibPart& libPart, Int32 index, const LibraryPart& part) {
    libPart.typeID = part.kind;
    libPart.index = index;
    // One unit is kept for the terminator: a name of API_LibPartNameLen units or more loses its
    // tail.
    const std::size_t units = std::min<std::size_t>(part.name.GetLength(), API_LibPartNameLen - 1);
    std::copy(part.name.ToUStr(), part.name.ToUStr() + units, libPart.documentName);
    // Zeroing the whole rest also clears what a longer earlier name left in the record.
    std::fill(libPart.documentName + units, libPart.documentName + API_LibPartNameLen, GS::UniChar(0));
    // Each call allocates a new location that nothing here frees: it passes to the caller with the
    // record.
    libPart.location = new IO::Location(part.file);
    libPart.missingDefinition = part.missingDefinition;
}

GSErrCode GetLibraries(const Libraries& libraries, API_LibraryList* list, Int32* embeddedIndex) {
    if (list == nullptr)
        return APIERR_BADPARS;
    list->clear();
    for (const IO::Location& folder : libraries.Folders())
        list->push_back(API_LibraryInfo{folder});
    // The embedded index is optional, unlike the list.
    if (embeddedIndex != nullptr)
        *embeddedIndex = libraries.EmbeddedIndex();
    return NoError;
}

} // namespace

GSErrCode ProjectEnvironment(Project& project, API_EnvironmentID code, void* par1, void* par2, void*) {
    // The selector alone decides what par1 and par2 are cast to, so the caller must pass pointers
    // of the matching types.
    switch (code) {
    case APIEnv_GetLibrariesID:
        return GetLibraries(project.libraries, static_cast<API_LibraryList*>(par1),
                            static_cast<Int32*>(par2));
    case APIEnv_AddLibrariesID:
        if (par1 == nullptr)
            return APIERR_BADPARS;
        return project.libraries.Add(*static_cast<const IO::Location*>(par1));
    case APIEnv_ProjectID:
        if (par1 == nullptr)
            return APIERR_BADPARS;
        *static_cast<API_ProjectInfo*>(par1) = project.file.Info();
        return NoError;
    case APIEnv_GetRenderingEngineID:
        return project.engines.Current(static_cast<RenderingEngineID*>(par1));
    case APIEnv_ChangeRenderingEngineID:
        return project.engines.Change(static_cast<const RenderingEngineID*>(par1));
    default:
        return APIERR_NOTSUPPORTED;
    }
}

GSErrCode ProjectLibPartSearch(Project& project, API_LibPart* libPart, bool createIfMissing,
                               bool placeableOnly) {
    GS::UniString name;
    // The null test must stay first, since the later tests read the record.
    if (libPart == nullptr || !RecordName(*libPart, name) || name.IsEmpty() || !IsKind(libPart->typeID))
        return APIERR_BADPARS;
    LibraryParts& parts = project.libraries.Parts();
    Int32 index = parts.Find(name, libPart->typeID, placeableOnly);
    // Index 0 means that no part matched.
    if (index == 0) {
        // A macro cannot be made a placeable part by asking for one.
        if (!createIfMissing || (placeableOnly && libPart->typeID == APILib_MacroID))
            return APIERR_NOTFOUND;
        index = parts.AddMissing(name, libPart->typeID);
    }
    FillRecord(*libPart, index, *parts.At(index));
    return NoError;
}

GSErrCode ProjectLibPartGet(const Project& project, API_LibPart* libPart) {
    if (libPart == nullptr)
        return APIERR_BADPARS;
    const LibraryPart* part = project.libraries.Parts().At(libPart->index);
    if (part == nullptr)
        return APIERR_BADID;
    FillRecord(*libPart, libPart->index, *part);
    return NoError;
}

} // namespace orva
