// What LeakSanitizer lets go in a program that brings fontconfig in: Pango
// keeps the patterns fontconfig read from the font files until the process
// ends, and LeakSanitizer counts them as lost. Only allocations made inside
// fontconfig are let go; everything else is checked as before.
//
// The sanitizer asks the program itself, never a module it loaded: so this
// is included by exactly one file of each program whose fonts are used,
// FontSet.cpp for those that link the typesetter, and the loader of the
// browser page's module for orva-host.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif
