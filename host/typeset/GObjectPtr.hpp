// Ownership of GLib objects (Pango layouts, contexts, font maps, librsvg
// handles): one reference, dropped with the pointer.
#pragma once

#include <glib-object.h>

#include <memory>

namespace orva::typeset {

struct GObjectUnref {
    void operator()(void* object) const {
        if (object != nullptr)
            g_object_unref(object);
    }
};

template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

} // namespace orva::typeset
