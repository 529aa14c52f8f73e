#pragma once

#include "Classes/pages/VQUPeravoTableCell.h"

#include <memory>

class PeravoAlbum;

// The row of an album: its cover, then name, artist and release date centred as one block
// beside it, and the popularity bars. A tap opens the album's page. Main thread.
class VQUAlbumTableCell : public VQUPeravoTableCell {
public:
    static constexpr const char* kClassName = "VQUAlbumTableCell";
    static constexpr double kRowHeight = 83;
    static constexpr double kMaxLabelHeight = 1000;

    explicit VQUAlbumTableCell(std::weak_ptr<PeravoItemListHost> host) : VQUPeravoTableCell(std::move(host), kClassName) {}
    std::string className() const override { return kClassName; }
    static std::shared_ptr<VQUAlbumTableCell> initWithItemListHost(std::weak_ptr<PeravoItemListHost> host) {
        return create<VQUAlbumTableCell>(std::move(host));
    }
    static void registerRowKind() { registerRowKindOf<VQUAlbumTableCell>(kRowHeight); }

    std::shared_ptr<PeravoAlbum> album() const;
    double preferredHeight() const override { return kRowHeight; }
    unsigned imageWidth() const override { return unsigned(kRowHeight); }
    std::shared_ptr<ScalableImage> defaultImage() const override;
    std::optional<std::string> imageRequestURLString() const override;

    const std::shared_ptr<platform::Label>& artistLabel() const { return artistLabel_; }
    const std::shared_ptr<platform::Label>& dateLabel() const { return dateLabel_; }
    // The height of the label's text at the labels' width, at most 1000; 0 without text.
    double heightForLabel(const platform::Label& label);
    // The content width less 16 and the image's right edge.
    double maxLabelWidth();

    void setItem(const std::shared_ptr<PeravoItem>& item) override;
    void handleCellWasPressed(VQUPeravoTableCell& cell) override;
    void doSubviewLayout() override;

protected:
    void setupSubviews() override;

private:
    void handleSubviewLayout();

    std::shared_ptr<platform::Label> artistLabel_;
    std::shared_ptr<platform::Label> dateLabel_;
};
