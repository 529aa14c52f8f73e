/*
 * A header row for tests that draws nothing of its own: what a header card passes in lands in
 * public fields, which a test reads back afterwards. The select handler is stored the same way,
 * and tap calls it as a touch would. Animation and autoplay requests are only counted.
 */
#pragma once

#include "Classes/Model/PeravoItem.h"
#include "Classes/cardkinds/item/VQUItemHeaderInfoCardRowInterface.h"
#include "Classes/cards/VQUCardRow.h"

#include <memory>
#include <optional>
#include <string>

// Stand-in of the item header row: it keeps what the header cards give it and taps by item.
class FakeHeaderRow : public VQUCardRow, public VQUItemHeaderInfoCardRowInterface {
public:
    // The name is the one the interface declares, so it stays in step with the interface.
    static constexpr const char* kClassName = VQUItemHeaderInfoCardRowInterface::kRowClassName;
    static double estimatedHeight() { return 110; }
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return false; }
    using VQUCardRow::VQUCardRow;

    void setSelectHandler(SelectHandler handler) override { handler_ = std::move(handler); }
    void setItemTitle(const std::string& title) override { title_ = title; }
    void setItemPrimarySubtitleButtonEnabled(bool enabled) override { primaryEnabled_ = enabled; }
    void setItemSecondarySubtitleButtonEnabled(bool enabled) override { secondaryEnabled_ = enabled; }
    void setItemPrimarySubtitle(std::optional<platform::AttributedString> s) override { primary_ = std::move(s); }
    void setItemSecondarySubtitle(std::optional<platform::AttributedString> s) override { secondary_ = std::move(s); }
    // Only the plain text is kept, without its attributes. The field stays unset until the first
    // call, which tells no date from an empty one.
    void setSecondarySubtitleAlbumReleaseDateLabelText(platform::AttributedString text) override { date_ = text.string(); }
    void setContent(VQFPageObject content) override { content_ = std::move(content); }
    void setItem(const std::shared_ptr<PeravoItem>& item) override { item_ = item; }
    void startTrackNameScrollingAnimation() override { ++scrolls_; }
    // True as soon as a non-null item has been set, and false again after a null one.
    bool hasPreviewPlayView() const override { return item_ != nullptr; }
    // Counts requests to turn autoplay on; a call with false leaves no trace.
    void setPreviewPlayViewAutoPlay(bool autoPlay) override { autoPlays_ += autoPlay ? 1 : 0; }
    void setPreviewPlayViewCardName(const std::optional<std::string>&) override {}
    // No setter feeds this value, so a test writes bookmarked_ itself.
    bool isBookmarked() const override { return bookmarked_; }
    void setBookmarkButtonCardName(const std::optional<std::string>&) override {}
    // Does nothing while no handler is set. The item number is passed on unchanged and unchecked.
    void tap(long item) {
        if (handler_) handler_(*this, item);
    }

    SelectHandler handler_;
    std::string title_;
    bool primaryEnabled_ = false, secondaryEnabled_ = false, bookmarked_ = false;
    std::optional<platform::AttributedString> primary_, secondary_;
    std::optional<std::string> date_;
    std::shared_ptr<PeravoItem> item_;
    VQFPageObject content_;
    int scrolls_ = 0, autoPlays_ = 0;
};
