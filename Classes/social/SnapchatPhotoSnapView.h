#pragma once

#include "platform/ui/View.h"

// The portrait picture of a track for the photo-and-sticker service ("snapchat_photo_snap"):
// the artwork (tag 1), the title (tag 2) and the artist line (tag 3) over a dark ground. The
// track texts' top lies `trackTopConstraint` points above the sticker band at the bottom.
class SnapchatPhotoSnapView : public platform::View {
public:
    static constexpr const char* kLayoutName = "snapchat_photo_snap";
    static constexpr double kWidth = 375;
    static constexpr double kHeight = 667;
    static constexpr double kDefaultTrackTop = 100;
    static constexpr double kStickerBand = 90;

    // The layout's first top-level view, with its three tagged subviews.
    static std::shared_ptr<SnapchatPhotoSnapView> loadFromLayout();

    SnapchatPhotoSnapView();
    void layoutSubviews() override;

    // The identifier "trackTopConstraint" names this value in the layout.
    double trackTopConstraint = kDefaultTrackTop;
};
