// The add-on whose texts orva-strings works on, read for every command.
#pragma once

#include "ResourceFolder.hpp"

#include <string>

// Reads the bundle's or resources folder's texts; false after telling each
// fault on standard error.
bool ReadBundle(const std::string& bundle, orva::translation::ResourceFolder& resources);

// The add-on's name for its files: NAME of NAME.bundle, of
// NAME.bundle/Resources or of NAME/resources; else the folder's own name.
std::string DomainOf(const std::string& bundle);
