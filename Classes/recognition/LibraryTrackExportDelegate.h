#pragma once

#include "platform/foundation/Value.h"

#include <optional>

class LibraryTrackExport;

// Told on the main queue what one export gave: the encoded segment, or none after a failure.
class LibraryTrackExportDelegate {
public:
    virtual ~LibraryTrackExportDelegate() = default;
    virtual void trackExportImportDidFinishWithData(LibraryTrackExport& exporter, std::optional<platform::Data> data) = 0;
};
