#pragma once

#include "Classes/pages/VQUTrackTableCell.h"

class PeravoMapMarker;

// The row of one map marker in a cluster's song list: the marker's title over its subtitle, its
// art across the row, a play button for its preview, and its link opened on a tap. Main thread.
class VQUMapMarkerTableCell : public VQUTrackTableCell {
public:
    static constexpr const char* kClassName = "VQUMapMarkerTableCell";
    static constexpr unsigned kPadArtworkWidth = 320;
    static constexpr int kStreamPlayButtonStyle = 2;

    explicit VQUMapMarkerTableCell(std::weak_ptr<PeravoItemListHost> host) : VQUTrackTableCell(std::move(host), kClassName) {}
    std::string className() const override { return kClassName; }
    static std::shared_ptr<VQUMapMarkerTableCell> initWithItemListHost(std::weak_ptr<PeravoItemListHost> host) {
        return create<VQUMapMarkerTableCell>(std::move(host));
    }
    // Makes this kind the row of map markers.
    static void registerRowKind();
    // An own link opens inside the application; any other web link in the browser, titled with
    // the marker's title. Other schemes open nothing.
    static void openLinkOfMarker(const PeravoMapMarker& marker);

    const std::shared_ptr<PeravoMapMarker>& marker() const { return marker_; }
    const std::shared_ptr<VQDPlayerPlayPauseButtonInterface>& streamPlayButton() const { return streamPlayButton_; }
    // The cell's own width on a phone, else 320.
    unsigned artworkWidth() const;

    // A marker other than the shown one; anything else changes nothing.
    void setItem(const std::shared_ptr<PeravoItem>& item) override;
    void updateDisplay() override;
    std::optional<std::string> imageRequestURLString() const override;
    // None: the art spans the row, and the small placeholder disc blown up to its width reads as
    // a smear behind the text; without art the row keeps its own colour.
    std::shared_ptr<ScalableImage> defaultImage() const override { return nullptr; }
    unsigned imageWidth() const override { return artworkWidth(); }
    void handleCellWasPressed(VQUPeravoTableCell& cell) override;
    void doSubviewLayout() override;
    // The dark veil over the art that keeps the title and subtitle legible on it.
    const platform::ViewPtr& artworkShade() const { return artworkShade_; }
    static constexpr double kArtworkShadeAlpha = 0.5;

protected:
    void setupSubviews() override;

private:
    std::shared_ptr<PeravoMapMarker> marker_;
    std::shared_ptr<VQDPlayerPlayPauseButtonInterface> streamPlayButton_;
    platform::ViewPtr artworkShade_;
};
