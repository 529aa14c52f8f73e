#include "Classes/cardkinds/lists/VQUTrackRowUpdate.h"

#include "platform/foundation/ResetRegistry.h"

namespace {
VQUTrackRowUpdate::Updater& updater() {
    static auto* installed = new VQUTrackRowUpdate::Updater;
    return *installed;
}
[[maybe_unused]] const bool kTrackRowUpdateReset = platform::ResetRegistry::add(&VQUTrackRowUpdate::resetForTesting);
} // namespace

void VQUTrackRowUpdate::installUpdater(Updater made) { updater() = std::move(made); }

bool VQUTrackRowUpdate::apply(VQUCardRow& row, const VQUTrackRowUpdate& update) {
    if (!updater()) return false;
    updater()(row, update);
    return true;
}

void VQUTrackRowUpdate::resetForTesting() { updater() = nullptr; }
