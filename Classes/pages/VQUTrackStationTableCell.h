#pragma once

#include "Classes/pages/VQUTrackTableCell.h"

#include <memory>

// The row of a track a station played: the track row with the time it played after the artist.
class VQUTrackStationTableCell : public VQUTrackTableCell {
public:
    static constexpr const char* kClassName = "VQUTrackStationTableCell";

    explicit VQUTrackStationTableCell(std::weak_ptr<PeravoItemListHost> host) : VQUTrackTableCell(std::move(host), kClassName) {}
    std::string className() const override { return kClassName; }
    static std::shared_ptr<VQUTrackStationTableCell> initWithItemListHost(std::weak_ptr<PeravoItemListHost> host) {
        return create<VQUTrackStationTableCell>(std::move(host));
    }

    static void registerRowKind() { registerRowKindOf<VQUTrackStationTableCell>(featuredRowHeight()); }

    void updateDisplay() override;
};
