// How BW_String::TextToString reads raw text, apart from the reading: the
// bytes its byte-order mark takes, the encoding the rest is decoded in, and
// the encoding it reports. For a reader that decodes the text piece by
// piece (the update check's versions file) and must read it exactly as
// TextToString would.
#pragma once

#include "BW_String.hpp"

struct BW_TextDecoding {
    unsigned int markBytes;       // the byte-order mark's, before the text
    BW_String::Encoding decodeAs; // of the bytes after the mark
    BW_String::Encoding found;    // what TextToString answers
};

BW_TextDecoding BW_TextDecoding_Detect(const char* bytes, unsigned int byteCount, bool detect,
                                       BW_String::Encoding fallback);
