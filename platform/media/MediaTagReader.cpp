/*
 * Keeps one process-wide reader behind a mutex: install() replaces it, and read() opens the tag
 * library before it looks for one, since loading is what fills the slot.
 */
#include "platform/media/MediaTagReader.h"

#include "platform/foundation/LazyLibrary.h"

#include <mutex>

namespace platform {
namespace {

struct InstalledReader {
    std::mutex mutex;
    MediaTagReader::Reader reader;
};

InstalledReader& installed() {
    static auto* shared = new InstalledReader; // read while statics go away
    return *shared;
}

} // namespace

void MediaTagReader::install(Reader reader) {
    std::lock_guard lock(installed().mutex);
    installed().reader = std::move(reader);
}

bool MediaTagReader::read(const std::filesystem::path& file, MediaItem& item) {
    static LazyLibrary library(LazyLibrary::besideThisLibrary(kLibrary));
    if (!library.open()) return false;
    Reader reader;
    {
        // Copied out so that the reader runs without the lock and a slow file holds up no other
        // thread.
        std::lock_guard lock(installed().mutex);
        reader = installed().reader;
    }
    return reader && reader(file, item);
}

} // namespace platform
