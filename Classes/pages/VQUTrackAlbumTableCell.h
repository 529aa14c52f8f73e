#pragma once

#include "Classes/pages/VQUTrackTableCell.h"

#include <memory>
#include <string>

class PeravoAlbum;

// The row of one track in its album's track list: the track's number in the album, the title in
// bold, the artist only when it is not the album's, the preview button and the store button; no
// artwork. A tap opens the track's page. Main thread.
class VQUTrackAlbumTableCell : public VQUTrackTableCell {
public:
    static constexpr const char* kClassName = "VQUTrackAlbumTableCell";
    static constexpr double kRowHeight = 62;

    explicit VQUTrackAlbumTableCell(std::weak_ptr<PeravoItemListHost> host) : VQUTrackTableCell(std::move(host), kClassName) {}
    std::string className() const override { return kClassName; }
    static std::shared_ptr<VQUTrackAlbumTableCell> initWithItemListHost(std::weak_ptr<PeravoItemListHost> host) {
        return create<VQUTrackAlbumTableCell>(std::move(host));
    }
    static void registerRowKind() { registerRowKindOf<VQUTrackAlbumTableCell>(kRowHeight); }

    static platform::ColorPtr defaultArtistLabelColor();
    static platform::FontPtr defaultArtistLabelFont();

    double preferredHeight() const override { return kRowHeight; }
    // The row shows no picture.
    std::optional<std::string> imageRequestURLString() const override { return std::nullopt; }
    std::shared_ptr<ScalableImage> defaultImage() const override { return nullptr; }
    void setCellImage(std::shared_ptr<const platform::Image>) override {}

    using VQUTrackTableCell::setItem;
    // The same track again changes nothing. The number is the track's place in the album's
    // list, 0 (none shown) when the list does not hold it.
    void setItem(const std::shared_ptr<PeravoTrack>& track, const std::shared_ptr<PeravoAlbum>& album);
    const std::shared_ptr<PeravoAlbum>& album() const { return album_; }
    unsigned trackNumber() const { return trackNumber_; }
    void setTrackNumber(unsigned number);
    const std::shared_ptr<platform::Label>& trackNumLabel() const { return trackNumLabel_; }
    void updateAccessibility();
    void updateDisplay() override;

    void doSubviewLayout() override;

protected:
    void setup() override;
    void setupSubviews() override;

private:
    std::shared_ptr<PeravoAlbum> album_;
    std::shared_ptr<platform::Label> trackNumLabel_;
    unsigned trackNumber_ = 0;
};
