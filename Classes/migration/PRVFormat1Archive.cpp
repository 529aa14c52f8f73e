/*
 * Loads a file, unarchives it and checks its shape, refusing the whole file at the first part that
 * does not fit, so a caller never receives half of it. Counting treats a refused file as one
 * without items.
 */
#include "Classes/migration/PRVFormat1Archive.h"

#include "platform/foundation/FileManager.h"

std::optional<PRVFormat1Archive::Sections>
PRVFormat1Archive::sectionsFromURL(const std::filesystem::path& url, const platform::KeyedUnarchiver::ClassSet& allowedClasses) {
    auto bytes = platform::FileManager::contentsOfFile(url);
    if (!bytes) return std::nullopt;
    auto root = platform::KeyedUnarchiver::unarchivedRoot(*bytes, allowedClasses);
    if (!root) return std::nullopt;
    Sections sections;
    if (root->isValue()) {
        // A map whose lists hold no objects decodes as plain values: only empty lists count.
        if (!root->value().isDictionary()) return std::nullopt;
        for (const auto& [key, list] : root->value().dictionary()) {
            if (!list.isArray() || list.count() != 0) return std::nullopt;
            // Indexing alone creates the empty section, so its name still counts in sectionCount.
            sections[key];
        }
        return sections;
    }
    if (!root->isMap()) return std::nullopt;
    for (const auto& [key, list] : root->map()) {
        auto& section = sections[key];
        // An empty list can arrive as a plain value even beside lists with objects; without this
        // line the next check would refuse the file.
        if (list.isValue() && list.value().isArray() && list.value().count() == 0) continue;
        if (!list.isList()) return std::nullopt;
        for (const auto& node : list.list()) {
            if (!node.isObject()) return std::nullopt;
            section.push_back(node.object());
        }
    }
    return sections;
}

// Sections of 2, 0 and 3 items give 5.
std::size_t PRVFormat1Archive::itemCount(const std::optional<Sections>& sections) {
    std::size_t count = 0;
    if (sections)
        for (const auto& [key, list] : *sections) count += list.size();
    return count;
}
