// The host's file-type manager: the file types a save dialog offers.
#pragma once

#include "GSRoot.hpp"

namespace FTM {

// Names a registered file type (or group) while its manager exists; 0 names
// nothing.
typedef unsigned int GeneralID;
typedef GeneralID TypeID;
typedef GeneralID GroupID;

// A four-character code such as "TEXT", first character in the highest
// byte, as a multi-character literal 'TEXT' would give it.
constexpr unsigned int FourCC(const char (&code)[5]) {
    return (static_cast<unsigned int>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<unsigned int>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<unsigned int>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<unsigned int>(static_cast<unsigned char>(code[3]));
}

// The group every manager has, at the top of its types.
constexpr GroupID RootGroup = 0xFFFFFFFFu;

// Tells a file's type from its content; not used by the host's own dialogs.
class FileTypeRecognizer;

// One file type. Texts are 8-bit in the application's default encoding;
// extensions are separated by ";" and written without the dot. creator and
// typeCode are four-character codes, iconId the host's picture for the type,
// mimeType may be null; a type that is not visible is not offered in dialogs.
class FileType {
public:
    FileType(const char* description, const char* extensions, unsigned int creator, unsigned int typeCode,
             short iconId, const FileTypeRecognizer* recognizer = nullptr, const char* mimeType = nullptr,
             bool visible = true);

    const GS::UniString& GetDescription() const { return description_; }
    const GS::UniString& GetExtensions() const { return extensions_; }
    unsigned int GetCreator() const { return creator_; }
    unsigned int GetTypeCode() const { return typeCode_; }
    short GetIconId() const { return iconId_; }
    bool IsVisible() const { return visible_; }

private:
    GS::UniString description_;
    GS::UniString extensions_;
    unsigned int creator_;
    unsigned int typeCode_;
    short iconId_;
    bool visible_;
};

// A named set of file types. The identifiers AddType hands out name their
// types in dialogs while the manager exists.
class FileTypeManager {
public:
    explicit FileTypeManager(const char* name);
    ~FileTypeManager();
    FileTypeManager(const FileTypeManager&) = delete;
    FileTypeManager& operator=(const FileTypeManager&) = delete;

    // Registers a copy of the type in group, which must be RootGroup (the
    // only group here); 0 for another group.
    TypeID AddType(const FileType& type, GroupID group = RootGroup);

private:
    unsigned int managerId_;
};

} // namespace FTM
