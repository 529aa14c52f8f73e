#pragma once

#include "Classes/pages/VQUImageTextTableCell.h"

#include <memory>

class PeravoTrack;

// The row of a track's album: "View Song" beside the album's cover (the artist's picture when
// the album has none), or the empty-album picture. Main thread.
class VQUAlbumImageTextTableCell : public VQUImageTextTableCell {
public:
    static constexpr const char* kClassName = "VQUAlbumImageTextTableCell";

    explicit VQUAlbumImageTextTableCell(std::weak_ptr<PeravoItemListHost> host)
        : VQUImageTextTableCell(std::move(host), kClassName) {}
    std::string className() const override { return kClassName; }
    static std::shared_ptr<VQUAlbumImageTextTableCell> initWithItemListHost(std::weak_ptr<PeravoItemListHost> host) {
        return create<VQUAlbumImageTextTableCell>(std::move(host));
    }
    static void registerRowKind() { registerRowKindOf<VQUAlbumImageTextTableCell>(61); }

    std::shared_ptr<ScalableImage> defaultImage() const override;
    void setTrack(const PeravoTrack& track);
};
