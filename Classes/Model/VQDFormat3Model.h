#pragma once

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Error.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// Format-3 item types: the values stored in bookmarks (1, 2, 3 and 18 are used).
enum VQDFormat3ItemType : long {
    VQDFormat3ItemTypeNone = 0,
    VQDFormat3ItemTypeTrack = 1,
    VQDFormat3ItemTypeArtist = 2,
    VQDFormat3ItemTypeAlbum = 3,
    VQDFormat3ItemTypeStation = 18,
};

// The two synchronised collections.
enum VQDFormat3DocumentType : long {
    VQDFormat3DocumentTypeNone = 0,
    VQDFormat3DocumentTypeSearchHistory = 1,
    VQDFormat3DocumentTypeBook = 2,
};

// What the format-3 stores share: type names and the model folder (Library/model/3) with its
// "blobs" folder. Folder operations run on one serial queue, so a store set-up never
// interleaves with a wipe.
class VQDFormat3Model {
public:
    static long format3ItemTypeFromString(const std::optional<std::string>& text);
    static std::string stringFromItemType(long itemType);
    static std::string stringFromDocumentType(long documentType);

    static std::filesystem::path standardBaseURL();
    static std::shared_ptr<platform::DispatchQueue> fileSystemQueue();
    static void ensureModel3Exists();
    // Moves the model folder away at once and deletes the moved copy in the background;
    // returns the error of the move, or none.
    static std::optional<platform::Error> nukeFormat3Model();
};
