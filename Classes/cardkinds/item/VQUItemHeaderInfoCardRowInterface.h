#pragma once

#include "Classes/cards/VQFPageObject.h"
#include "platform/ui/AttributedString.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class PeravoItem;

// What the header cards ask of the item header row: its title and two subtitle lines, the
// release date label, the item behind its action toolbar (preview play, favourite, share) and
// its taps by item number (2 favourite, 3 share, 4 primary subtitle, 5 secondary subtitle).
// The row class implements it beside VQUCardRow. Main thread only.
class VQUItemHeaderInfoCardRowInterface {
public:
    static constexpr const char* kRowClassName = "VQUItemHeaderInfoCardRow";
    using SelectHandler = std::function<void(VQUItemHeaderInfoCardRowInterface& row, long item)>;

    // 110 points without subtitles, 132 with one, 164 with both.
    static double requiredHeightByOptions(bool hasPrimarySubtitle, bool hasSecondarySubtitle) {
        const int lines = int(hasPrimarySubtitle) + int(hasSecondarySubtitle);
        return lines == 0 ? 110 : lines == 1 ? 132 : 164;
    }

    virtual ~VQUItemHeaderInfoCardRowInterface() = default;
    virtual void setSelectHandler(SelectHandler handler) = 0;
    virtual void setItemTitle(const std::string& title) = 0;
    virtual void setItemPrimarySubtitleButtonEnabled(bool enabled) = 0;
    virtual void setItemSecondarySubtitleButtonEnabled(bool enabled) = 0;
    virtual void setItemPrimarySubtitle(std::optional<platform::AttributedString> subtitle) = 0;
    virtual void setItemSecondarySubtitle(std::optional<platform::AttributedString> subtitle) = 0;
    virtual void setSecondarySubtitleAlbumReleaseDateLabelText(platform::AttributedString text) = 0;
    // An artist's songs (the page's "top_songs" list), given before the item.
    virtual void setContent(VQFPageObject) {}
    virtual void setItem(const std::shared_ptr<PeravoItem>& item) = 0;
    virtual void startTrackNameScrollingAnimation() = 0;
    // The toolbar's preview play button: none until the row has an item.
    virtual bool hasPreviewPlayView() const = 0;
    virtual void setPreviewPlayViewAutoPlay(bool autoPlay) = 0;
    virtual void setPreviewPlayViewCardName(const std::optional<std::string>& name) = 0;
    virtual bool isBookmarked() const = 0;
    virtual void setBookmarkButtonCardName(const std::optional<std::string>& name) = 0;
};
