#pragma once

#include "platform/foundation/Archivable.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A format-1 file: a keyed archive whose root is a map from section name to a list of objects
// (search records, or catalogue items). The file may come from any older release, so only the
// classes the caller names are ever made.
class PRVFormat1Archive {
public:
    using Sections = std::map<std::string, std::vector<std::shared_ptr<platform::Archivable>>>;

    // None when the file is missing or does not decode into such a map.
    static std::optional<Sections> sectionsFromURL(const std::filesystem::path& url,
                                                   const platform::KeyedUnarchiver::ClassSet& allowedClasses);

    static std::size_t sectionCount(const std::optional<Sections>& sections) { return sections ? sections->size() : 0; }
    static std::size_t itemCount(const std::optional<Sections>& sections);
};
