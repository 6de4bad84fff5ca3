// Web addresses as the system's opener and the update service take them.
// An address as a person writes it may hold characters beyond ASCII ("an
// IRI"); it becomes a URI by writing each such character in UTF-8, every
// byte as "%" and two upper-case hexadecimal digits. Everything ASCII,
// escapes and all, stays byte for byte, so an address that is already a
// URI does not change.
#pragma once

#include "BW_String.hpp"

// The URI of an address, at most maxBytes long (0: no limit), cut only
// between characters, never inside one's escapes. The null string for the
// null string, and for an address holding a lone surrogate, which is no
// character and has no UTF-8 form.
BW_String BW_URI_FromIRI(const BW_String& address, unsigned int maxBytes = 0);
