/*
 * Writes a voice query's record to a keyed coder, reads it back under the same three keys, and
 * registers the class by name during static initialisation.
 */
#include "VQQuillo/VQDataAudioArchive.h"

#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <filesystem>

void VQDataAudioArchive::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeDate(date, "date");
    coder.encodeString(tag, "tag");
    coder.encodeString(fileName, "fileName");
}

void VQDataAudioArchive::initWithCoder(platform::KeyedUnarchiver& coder) {
    date = coder.decodeDate("date");
    tag = coder.decodeString("tag");
    // Cleared first, so a missing or refused name leaves none rather than an earlier value.
    fileName.reset();
    // "a/b/q.spx" gives "q.spx"; "a/" gives an empty name, which is dropped.
    if (auto stored = coder.decodeString("fileName")) {
        std::string last = std::filesystem::path(*stored).filename().string();
        // A name read from disk must stay a file inside the archive's folder.
        if (!last.empty() && last != "." && last != "..") {
            fileName = last;
        }
    }
}

namespace {
[[maybe_unused]] const bool kVQDataAudioArchiveRegistered =
    platform::ArchivableRegistry::registerClass<VQDataAudioArchive>(VQDataAudioArchive::kClassName);
} // namespace
