#pragma once

#include "platform/foundation/Result.h"

#include <filesystem>
#include <string>
#include <vector>

// Removes the named items from the folder at once: they are moved into a fresh folder under the
// temporary directory, which is then deleted in the background. Names must be plain entries of
// the folder ("/", "..", "." and empty names are refused before anything moves). A failed move
// fails the call, unless ignoreMissingFiles passes over every failed move; items moved before a
// failure stay moved.
platform::Status removeItemsWithNames_vqf(const std::vector<std::string>& names, const std::filesystem::path& folder,
                                          bool ignoreMissingFiles);
