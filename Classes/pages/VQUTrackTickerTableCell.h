#pragma once

#include "Classes/pages/VQUTrackTableCell.h"

#include <memory>

// The row of a track in a ticker of songs: the track row on black, without store button,
// popularity bars or disclosure arrow, its artwork fetched wide. Main thread.
class VQUTrackTickerTableCell : public VQUTrackTableCell {
public:
    static constexpr const char* kClassName = "VQUTrackTickerTableCell";
    static constexpr double kRowHeight = 72;
    static constexpr double kArtworkWidth = 250;

    explicit VQUTrackTickerTableCell(std::weak_ptr<PeravoItemListHost> host) : VQUTrackTableCell(std::move(host), kClassName) {}
    std::string className() const override { return kClassName; }
    static std::shared_ptr<VQUTrackTickerTableCell> initWithItemListHost(std::weak_ptr<PeravoItemListHost> host) {
        return create<VQUTrackTickerTableCell>(std::move(host));
    }
    static void registerRowKind() { registerRowKindOf<VQUTrackTickerTableCell>(kRowHeight); }

    double preferredHeight() const override { return kRowHeight; }
    // The artwork is fetched at this width.
    unsigned imageWidth() const override { return unsigned(kArtworkWidth); }

protected:
    void setup() override;
    void setupSubviews() override;
};
