#pragma once

#include "platform/ui/View.h"

#include <filesystem>
#include <string>

namespace testsupport {

// A view written out for a person to look at: <dir>/<name>.png and <dir>/<name>.txt (the text
// dump), in VARNELLO_UI_SNAPSHOTS or else a folder under the system's temporary folder.
struct UISnapshot {
    std::filesystem::path png;
    std::filesystem::path text;
    std::string dump;
};

UISnapshot writeUISnapshot(platform::View& view, const std::string& name, double scale = 2);
std::filesystem::path uiSnapshotDirectory();

} // namespace testsupport
