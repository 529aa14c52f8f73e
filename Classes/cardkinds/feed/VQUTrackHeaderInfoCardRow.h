/*
 * Ties an item header row to the track it stands for.
 */
#pragma once

#include "Classes/cardkinds/feed/VQUItemHeaderInfoCardRow.h"

#include <memory>

class PeravoTrack;

// The item header row of one track. Main thread only.
class VQUTrackHeaderInfoCardRow : public VQUItemHeaderInfoCardRow {
public:
    static constexpr const char* kClassName = "VQUTrackHeaderInfoCardRow";

    using VQUItemHeaderInfoCardRow::VQUItemHeaderInfoCardRow;
    std::string className() const override { return kClassName; }

    const std::shared_ptr<PeravoTrack>& track() const { return track_; }
    // Swaps the pointer and does nothing else here; it is null until the first call, so callers of
    // track() must allow for that.
    void setTrack(std::shared_ptr<PeravoTrack> track) { track_ = std::move(track); }

private:
    std::shared_ptr<PeravoTrack> track_;
};
