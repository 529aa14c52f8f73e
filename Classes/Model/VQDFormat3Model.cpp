/*
 * Converts format-3 type numbers and names, and creates or wipes the model folder on disk. Set-up
 * and wipe take the folder's path from standardBaseURL and do their work through one serial queue,
 * so one finishes before the other starts. A wipe renames the folder into the temporary directory
 * and leaves the slow delete to a global queue. After a successful wipe the folder is gone until
 * ensureModel3Exists runs again.
 */
#include "Classes/Model/VQDFormat3Model.h"

#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileManager.h"
#include "platform/system/Bundle.h"

#include <cstdio>

// The match is case-sensitive, so the capitalised names from stringFromItemType do not read back
// here: "Track" gives None.
long VQDFormat3Model::format3ItemTypeFromString(const std::optional<std::string>& text) {
    if (!text) return VQDFormat3ItemTypeNone;
    if (*text == "track") return VQDFormat3ItemTypeTrack;
    if (*text == "artist") return VQDFormat3ItemTypeArtist;
    if (*text == "album") return VQDFormat3ItemTypeAlbum;
    if (*text == "station") return VQDFormat3ItemTypeStation;
    return VQDFormat3ItemTypeNone;
}

// The type number is the index into the array, so the unused entries must stay to keep Station at
// 18.
std::string VQDFormat3Model::stringFromItemType(long itemType) {
    static const char* const names[] = {"None",
                                        "Track",
                                        "Artist",
                                        "Album",
                                        "User -- not used",
                                        "Video -- not used",
                                        "Feedback track -- not used",
                                        "Query -- not used",
                                        "Search term -- not used",
                                        "List -- not used",
                                        "Recording -- not used",
                                        "Chart -- not used",
                                        "Lyrics match -- not used",
                                        "Share -- not used",
                                        "Profile -- not used",
                                        "Website -- not used",
                                        "Social -- not used",
                                        "Map marker --  not used",
                                        "Station"};
    // This bound goes with the array's nineteen names; -1 or 19 falls through to the "Unknown item
    // type" text.
    if (itemType >= 0 && itemType <= 18) return names[itemType];
    char text[64];
    std::snprintf(text, sizeof text, "Unknown item type %ld", itemType);
    return text;
}

std::string VQDFormat3Model::stringFromDocumentType(long documentType) {
    switch (documentType) {
    case VQDFormat3DocumentTypeNone: return "None";
    case VQDFormat3DocumentTypeSearchHistory: return "Search History";
    case VQDFormat3DocumentTypeBook: return "Book";
    default: break;
    }
    char text[64];
    std::snprintf(text, sizeof text, "Unknown document type %ld", documentType);
    return text;
}

// Derived from the data root on every call, so a test's fresh root is honoured; the
// application's root does not change while it runs.
std::filesystem::path VQDFormat3Model::standardBaseURL() { return platform::FileLocations::libraryDirectory() / "model" / "3"; }

std::shared_ptr<platform::DispatchQueue> VQDFormat3Model::fileSystemQueue() {
    // A function-local static is built once, even with several threads calling, so all callers
    // share the same queue.
    static const std::shared_ptr<platform::DispatchQueue> queue = [] {
        const auto identifier = platform::Bundle::mainBundle()->objectForInfoDictionaryKey("CFBundleIdentifier").stringValue();
        return platform::DispatchQueue::create(identifier.value_or("com.peravo.varnello") + ".model3FileOperations");
    }();
    return queue;
}

// Waits for the queue, so it must not be called from a job already on it. Failures to create a
// folder are dropped.
void VQDFormat3Model::ensureModel3Exists() {
    fileSystemQueue()->sync([] {
        const auto base = standardBaseURL();
        (void)platform::FileManager::createDirectory(base, true);
        (void)platform::FileManager::createDirectory(base / "blobs", true);
    });
}

std::optional<platform::Error> VQDFormat3Model::nukeFormat3Model() {
    // Gives the move a folder to act on. It must stay outside the block below, because it waits on
    // the same queue itself.
    ensureModel3Exists();
    std::optional<platform::Error> error;
    fileSystemQueue()->sync([&] {
        // A fresh name for each wipe keeps it clear of an earlier copy still being deleted.
        const auto moved = platform::FileLocations::temporaryDirectory() / stringWithUUID_vqf();
        if (platform::Status status = platform::FileManager::moveItem(standardBaseURL(), moved); !status) {
            error = status.error();
        }
        // The path is captured by value because this job can outlive the call.
        platform::DispatchQueue::global()->async([moved] { (void)platform::FileManager::removeItem(moved); });
    });
    return error;
}
