// The checks on a bundle's files, made without running any of its code.
#pragma once

#include "BundleFacts.hpp"
#include "BundleResources.hpp"
#include "Findings.hpp"

namespace orva::validate {

Findings CheckBundleLayout(const BundleFacts& bundle, const BundleResources& resources);
Findings CheckBundleExports(const BundleFacts& bundle);
Findings CheckTranslations(const BundleResources& resources);
Findings CheckPlaceholders(const BundleResources& resources);
Findings CheckTextLimits(const BundleResources& resources);
Findings CheckResourceReferences(const BundleResources& resources);

// "“text”", cut to a length a report line can carry.
std::string Quote(const std::string& utf8);

} // namespace orva::validate
