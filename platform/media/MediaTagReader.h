#pragma once

#include "platform/media/MediaItem.h"

#include <filesystem>
#include <functional>

namespace platform {

// Reads a song file's tags into its media item. The reader is TagLib's, in a library of its own
// that installs it as it loads; the first song read opens it, so a program that reads no song
// does not map TagLib. The media library calls it from its scanning queue; safe from any thread.
class MediaTagReader {
public:
    static constexpr const char* kLibrary = "libplatform_media_tags.so";
    // Fills what the tags say; true when they gave the song a length above zero.
    using Reader = std::function<bool(const std::filesystem::path& file, MediaItem& item)>;

    static void install(Reader reader);
    // False without the tag library, as for a file without tags.
    static bool read(const std::filesystem::path& file, MediaItem& item);
};

} // namespace platform
