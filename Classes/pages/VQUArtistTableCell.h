#pragma once

#include "Classes/pages/VQUFeaturedImageTableCell.h"

#include <memory>

class PeravoArtist;

// The row of an artist: a round picture, the name beside it and the popularity bars. A tap opens
// the artist's page. Main thread.
class VQUArtistTableCell : public VQUFeaturedImageTableCell {
public:
    static constexpr const char* kClassName = "VQUArtistTableCell";
    static constexpr double kImageSide = 65;

    explicit VQUArtistTableCell(std::weak_ptr<PeravoItemListHost> host)
        : VQUFeaturedImageTableCell(std::move(host), kClassName) {}
    std::string className() const override { return kClassName; }
    static std::shared_ptr<VQUArtistTableCell> initWithItemListHost(std::weak_ptr<PeravoItemListHost> host) {
        return create<VQUArtistTableCell>(std::move(host));
    }
    static void registerRowKind() { registerRowKindOf<VQUArtistTableCell>(featuredRowHeight()); }

    // Masks the view's layer with the oval of its bounds.
    static void applyCircleMask(platform::View& view);

    std::shared_ptr<PeravoArtist> artist() const;
    std::optional<std::string> imageRequestURLString() const override;
    std::shared_ptr<ScalableImage> defaultImage() const override;
    void setItem(const std::shared_ptr<PeravoItem>& item) override;
    void handleCellWasPressed(VQUPeravoTableCell& cell) override;
    void doSubviewLayout() override;

protected:
    void setupSubviews() override;
};
