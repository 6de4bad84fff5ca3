// Resource modules: the host names every add-on's resources (string lists,
// and later dialogs and icons) by a small number it hands out when the
// add-on is loaded.
#pragma once

typedef int GSResModule;

// No module: lookups in it find nothing.
enum { InvalidResModule = 0 };
