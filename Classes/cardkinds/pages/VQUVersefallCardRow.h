#pragma once

#include "Classes/cardkinds/item/VQUVersefallCardRowInterface.h"
#include "Classes/cardkinds/pages/VQULyricsView.h"
#include "Classes/cards/VQUCardRow.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>

class VQUVersefallCardRow;

class VQUVersefallCardRowDelegate {
public:
    virtual ~VQUVersefallCardRowDelegate() = default;
    virtual void lyricsTypeChanged(VQUVersefallCardRow& row) = 0;
};

// The lyrics card's one row: the track's lyrics view under a tag telling whether the lines
// follow playback ("versefallTag") or are static ("staticLyricsTag"), with dotted rules beside
// the tag; without lyrics, the lookup link's title instead. It takes no touches (the card's cell
// handles the tap). Main thread only.
class VQUVersefallCardRow : public VQUCardRow, public VQUVersefallCardRowInterface, public VQULyricsViewDelegate {
public:
    static constexpr const char* kClassName = VQUVersefallCardRowInterface::kRowClassName;
    static double estimatedHeight() { return VQUVersefallCardRowInterface::kEstimatedHeight; }
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return true; }

    // Makes the row the lyrics card's row class.
    static void install();

    explicit VQUVersefallCardRow(std::string reuseIdentifier) : VQUCardRow(std::move(reuseIdentifier)) {}
    std::string className() const override { return kClassName; }

    void setMediaContainer(const std::shared_ptr<VQDMediaContainer>& container) override;
    void setLyricsLookupLink(const std::shared_ptr<PeravoExternalLink>& link) override;
    void setIsVersefallAvailable(bool available) override;
    long lyricsType() const override;
    bool isShowingOMRVersefall() const override;

    const std::shared_ptr<VQDMediaContainer>& mediaContainer() const { return mediaContainer_; }
    const std::shared_ptr<PeravoExternalLink>& lyricsLookupLink() const { return lyricsLookupLink_; }
    bool isVersefallAvailable() const { return isVersefallAvailable_; }
    void setDelegate(std::weak_ptr<VQUVersefallCardRowDelegate> delegate) { delegate_ = std::move(delegate); }

    // Whether the Versefall tag rather than the static tag shows.
    bool showVersefallImageView() const;
    void updateViews();
    void tellTypeIfChanged();
    // How many times the views were updated (a test's way to see an update that was skipped).
    long updateCount() const { return updateCount_; }
    void lyricsTypeChanged(VQULyricsView& view) override;

    const std::shared_ptr<VQULyricsView>& lyricsView() const { return lyricsView_; }
    const std::shared_ptr<platform::ImageView>& versefallImageView() const { return versefallImageView_; }
    const std::shared_ptr<platform::ImageView>& staticLyricsImageView() const { return staticLyricsImageView_; }
    const std::shared_ptr<platform::Label>& lyricsSearchLabel() const { return lyricsSearchLabel_; }
    const std::shared_ptr<platform::View>& dottedLineLeftContainer() const { return dottedLineLeftContainer_; }
    const std::shared_ptr<platform::View>& dottedLineRightContainer() const { return dottedLineRightContainer_; }

    void layoutSubviews() override;

protected:
    void setUp() override;

private:
    bool isVersefallAvailable_ = false;
    std::shared_ptr<VQDMediaContainer> mediaContainer_;
    std::shared_ptr<PeravoExternalLink> lyricsLookupLink_;
    std::weak_ptr<VQUVersefallCardRowDelegate> delegate_;
    std::shared_ptr<VQULyricsView> lyricsView_;
    std::shared_ptr<platform::ImageView> versefallImageView_;
    std::shared_ptr<platform::ImageView> staticLyricsImageView_;
    std::shared_ptr<platform::Label> lyricsSearchLabel_;
    std::shared_ptr<platform::View> dottedLineLeftContainer_;
    std::shared_ptr<platform::View> dottedLineRightContainer_;
    long updateCount_ = 0;
    long toldType_ = 0;
};
