/*
 * Writes a view as a picture and as a text dump under one directory, which is created when needed.
 */
#include "support/UISnapshot.h"

#include "platform/ui/ViewDump.h"
#include "platform/ui/ViewRenderer.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace testsupport {

std::filesystem::path uiSnapshotDirectory() {
    std::filesystem::path dir;
    // An empty variable counts as unset.
    if (const char* env = std::getenv("VARNELLO_UI_SNAPSHOTS"); env && *env)
        dir = env;
    else
        dir = std::filesystem::temp_directory_path() / "varnello-ui-snapshots";
    std::filesystem::create_directories(dir);
    return dir;
}

UISnapshot writeUISnapshot(platform::View& view, const std::string& name, double scale) {
    UISnapshot snapshot;
    const std::filesystem::path dir = uiSnapshotDirectory();
    // The ending is appended, so a name with a dot keeps it: "a.b" becomes "a.b.png".
    snapshot.png = dir / (name + ".png");
    snapshot.text = dir / (name + ".txt");
    // The picture comes first: if it fails, the throw leaves the dump unwritten.
    platform::Status written = platform::ViewRenderer::renderToPNG(view, snapshot.png, scale);
    if (!written) throw std::runtime_error(written.error().description);
    snapshot.dump = platform::ViewDump::dump(view);
    std::ofstream(snapshot.text) << snapshot.dump;
    return snapshot;
}

} // namespace testsupport
