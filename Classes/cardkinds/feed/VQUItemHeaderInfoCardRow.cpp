/*
 * Lays out the head of an item page: a title, two tappable subtitle lines with a release date, and
 * a toolbar to bookmark, play and share. setUp has to run first, since the setters use the views
 * it makes without checking them. Text setters store into the labels and ask for a new layout,
 * while setItem picks the toolbar's buttons by the kind of item and then loads the play and
 * bookmark buttons. layoutSubviews measures the labels and stacks the lines from the top, with the
 * toolbar fixed to the bottom.
 */
#include "Classes/cardkinds/feed/VQUItemHeaderInfoCardRow.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cards/VQUPeravoItemBookmarkButton.h"
#include "Classes/ui/UIFont+VQFAdditions.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "PlayerSDK/VQDPlayerPlayPauseButtonInterface.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kInset = 12;
// The tap areas start this far above their line and end at its bottom, so each is taller than its
// text by the same amount.
constexpr double kButtonTopOverhang = 5;

// The tracks of a page's list, in its order; other kinds of item are left out.
std::vector<std::shared_ptr<PeravoItem>> tracksOf(const VQFArrayData& data) {
    std::vector<std::shared_ptr<PeravoItem>> tracks;
    auto keep = [&](const auto& item) {
        // The cast gives null for other kinds and for null entries alike, so both are dropped. A
        // list of song A, a null and song B becomes {A, B}.
        if (auto track = std::dynamic_pointer_cast<PeravoTrack>(item)) tracks.push_back(track);
    };
    if (const auto* objects = std::get_if<std::vector<std::shared_ptr<platform::Archivable>>>(&data))
        for (const auto& object : *objects) keep(object);
    // The list pointer inside the variant may itself be null, so it is tested before the double
    // dereference below.
    if (const auto* list = std::get_if<std::shared_ptr<PeravoItemList>>(&data); list && *list)
        for (const auto& item : **list) keep(item);
    return tracks;
}

platform::FontPtr titleFont() { return VQUIAppearanceFontColorClass::font(8, 3); }
platform::FontPtr primaryFont() { return VQUIAppearanceFontColorClass::font(7, 6); }
platform::FontPtr secondaryFont() { return VQUIAppearanceFontColorClass::font(0, 0); }

// Rounds up to whole points, so 20.3 becomes 21. Narrowing to float first drops tiny excess:
// 20.000000001 turns into 20 and stays 20, where a double would round up to 21.
double lineHeightOf(const platform::FontPtr& font) { return std::ceil(static_cast<float>(font->lineHeight())); }
double capGapOf(const platform::FontPtr& font) { return std::ceil(vqf_gapBetweenTopOfCapAndAscender(*font)); }

std::shared_ptr<platform::Label> makeLabel(const platform::FontPtr& font, platform::ColorPtr color) {
    auto label = std::make_shared<platform::Label>(platform::Rect{0, 0, 5, 5});
    label->setFont(font);
    label->setTextColor(std::move(color));
    label->setLineBreakMode(platform::LineBreakMode::ByTruncatingTail);
    label->setTextAlignment(platform::TextAlignment::Left);
    label->setText("");
    label->setBackgroundColor(platform::Color::clearColor());
    return label;
}

platform::Size naturalSize(const platform::Label& label) {
    if (label.attributedText().string().empty()) return {0, 0};
    // The box is far larger than a row, so the text is measured without being cut; layoutSubviews
    // then limits the result to the room there is.
    return label.sizeThatFits({1e6, 1e6});
}
} // namespace

void VQUItemHeaderInfoCardRow::setUp() {
    VQUCardRow::setUp();
    const auto font = titleFont();
    titleHeight_ = lineHeightOf(font);
    titleLabel_ = makeLabel(font, VQUIAppearanceFontColorClass::color(12));
    titleLabel_->setTextAlignment(platform::TextAlignment::Center);
    addSubview(titleLabel_);

    primarySubtitleLabel_ = makeLabel(primaryFont(), VQUIAppearanceFontColorClass::color(14));
    addSubview(primarySubtitleLabel_);
    // The row owns the buttons and the buttons own their handlers, so a strong pointer here would
    // keep the row alive for ever. The row must already be held by a shared_ptr, or this stays
    // empty and taps do nothing.
    std::weak_ptr<platform::View> weak = weak_from_this();
    auto tapTarget = [this, weak](long item) {
        auto button = platform::Button::buttonWithType(platform::ButtonType::Custom);
        // A disabled line takes no taps.
        button->addTarget(
            this,
            [weak, item](platform::Control& control) {
                auto self = std::static_pointer_cast<VQUItemHeaderInfoCardRow>(weak.lock());
                if (self && control.isEnabled()) self->select(item);
            },
            platform::ControlEventTouchUpInside);
        return button;
    };
    primarySubtitleButton_ = tapTarget(ItemPrimarySubtitle);
    // Added after its label so that it lies on top and gets the touches.
    addSubview(primarySubtitleButton_);

    secondarySubtitleLabel_ = makeLabel(secondaryFont(), VQUIAppearanceFontColorClass::color(12));
    addSubview(secondarySubtitleLabel_);
    releaseDateLabel_ = makeLabel(secondaryFont(), VQUIAppearanceFontColorClass::color(12));
    addSubview(releaseDateLabel_);
    // Comes after both the secondary label and the date label, because this one button covers the
    // two.
    secondarySubtitleButton_ = tapTarget(ItemSecondarySubtitle);
    addSubview(secondarySubtitleButton_);

    actionsToolbar_ = VQUItemActionToolbarView::create(platform::Rect{0, 0, 320, kToolbarHeight});
    addSubview(actionsToolbar_);
}

void VQUItemHeaderInfoCardRow::select(long item) {
    if (selectHandler_) selectHandler_(*this, item);
}

void VQUItemHeaderInfoCardRow::setItemTitle(const std::string& title) {
    titleLabel_->setText(title);
    setNeedsLayout();
}

std::string VQUItemHeaderInfoCardRow::itemTitle() const { return titleLabel_->attributedText().string(); }

void VQUItemHeaderInfoCardRow::setItemPrimarySubtitleButtonEnabled(bool enabled) { primarySubtitleButton_->setEnabled(enabled); }

void VQUItemHeaderInfoCardRow::setItemSecondarySubtitleButtonEnabled(bool enabled) {
    secondarySubtitleButton_->setEnabled(enabled);
}

// A line with the same text but other attributes takes the new ones; only an identical one is
// left alone. An empty or absent line collapses.
void VQUItemHeaderInfoCardRow::setItemPrimarySubtitle(std::optional<platform::AttributedString> subtitle) {
    if (subtitle && *subtitle == primarySubtitleLabel_->attributedText()) return;
    // layoutSubviews goes by this flag to give the line no height and to close the gap under it,
    // so it must change together with the text.
    primaryCollapsed_ = !subtitle || subtitle->string().empty();
    primarySubtitleLabel_->setAttributedText(subtitle.value_or(platform::AttributedString()));
    setNeedsLayout();
}

void VQUItemHeaderInfoCardRow::setItemSecondarySubtitle(std::optional<platform::AttributedString> subtitle) {
    if (subtitle && *subtitle == secondarySubtitleLabel_->attributedText()) return;
    // When collapsed, the line also gives up its width, and the date is centred alone.
    secondaryCollapsed_ = !subtitle || subtitle->string().empty();
    secondarySubtitleLabel_->setAttributedText(subtitle.value_or(platform::AttributedString()));
    setNeedsLayout();
}

void VQUItemHeaderInfoCardRow::setSecondarySubtitleAlbumReleaseDateLabelText(platform::AttributedString text) {
    if (text == releaseDateLabel_->attributedText()) return;
    // The date has no collapse flag: an empty text measures zero wide, which leaves the secondary
    // line centred by itself.
    releaseDateLabel_->setAttributedText(std::move(text));
    setNeedsLayout();
}

void VQUItemHeaderInfoCardRow::setItem(const std::shared_ptr<PeravoItem>& item) {
    // Compares pointers, so another object for the same song is set up afresh. For an artist the
    // songs are read from content_, so setItem has to be called again with the same artist once a
    // page with the songs has arrived.
    if (item == item_) {
        // An artist's songs may come with a later page than the artist.
        if (std::dynamic_pointer_cast<PeravoArtist>(item)) {
            preparePreviewPlayButton();
            if (content_.has_value() && VQFPageObjectAs<VQFDataObjectList>(content_))
                actionsToolbar_->enableAudioPlaybackForListener();
        }
        return;
    }
    item_ = item;
    // The toolbar asks its delegate for the spacing whenever its items change.
    actionsToolbar_->setDelegate(std::static_pointer_cast<VQUItemHeaderInfoCardRow>(shared_from_this()));
    if (std::dynamic_pointer_cast<PeravoTrack>(item)) {
        actionsToolbar_->setItems(
            {VQUItemActionToolbarView::Bookmark, VQUItemActionToolbarView::ItemPlay, VQUItemActionToolbarView::Share});
    } else if (std::dynamic_pointer_cast<PeravoArtist>(item)) {
        actionsToolbar_->setItems(
            {VQUItemActionToolbarView::Bookmark, VQUItemActionToolbarView::BasicPlay, VQUItemActionToolbarView::Share});
        // The songs to play are the page's top songs; without that list nothing plays.
        if (content_.has_value() && VQFPageObjectAs<VQFDataObjectList>(content_))
            actionsToolbar_->enableAudioPlaybackForListener();
    } else if (auto album = std::dynamic_pointer_cast<PeravoAlbum>(item)) {
        actionsToolbar_->setItems(
            {VQUItemActionToolbarView::Bookmark, VQUItemActionToolbarView::BasicPlay, VQUItemActionToolbarView::Share});
        // Playback is enabled just for an album whose first entry exists; a missing or empty list
        // leaves the toolbar as setItems made it.
        if (album->tracks() && album->tracks()->count() > 0 && album->tracks()->objectAtIndex(0))
            actionsToolbar_->enableAudioPlaybackForListener();
    } else {
        actionsToolbar_->setItems({});
    }
    // Runs after setItems, because the play and bookmark buttons are fetched from the toolbar and
    // depend on the items it was given.
    preparePreviewPlayButton();
    if (auto bookmark = bookmarkButton()) {
        bookmark->setItem(item);
        const char* page = std::dynamic_pointer_cast<PeravoTrack>(item)    ? "track"
                           : std::dynamic_pointer_cast<PeravoArtist>(item) ? "artist"
                                                                           : "album";
        bookmark->setParentViewControllerPageName(std::string(page));
    }
}

// A track plays itself; an artist the first of the page's top songs within that list; an album
// its first track within the album.
void VQUItemHeaderInfoCardRow::preparePreviewPlayButton() {
    auto button = previewPlayButton();
    if (!button) return;
    std::vector<std::shared_ptr<PeravoItem>> playlist;
    if (auto track = std::dynamic_pointer_cast<PeravoTrack>(item_)) {
        playlist = {track};
    } else if (std::dynamic_pointer_cast<PeravoArtist>(item_)) {
        if (auto list = VQFPageObjectAs<VQFDataObjectList>(content_)) playlist = tracksOf(list->dataObjects());
    } else if (auto album = std::dynamic_pointer_cast<PeravoAlbum>(item_); album && album->tracks()) {
        playlist = tracksOf(album->tracks());
    }
    // With nothing to play the button's item is cleared, so a reused row does not offer the
    // previous page's song.
    if (playlist.empty()) return button->setItem(nullptr, std::nullopt, std::nullopt);
    // Copied out before the list is moved: arguments are evaluated in no fixed order, so front()
    // inside the call could read a list already emptied.
    auto first = playlist.front();
    button->setItem(first, std::move(playlist), std::nullopt);
}

std::shared_ptr<VQDPlayerPlayPauseButtonInterface> VQUItemHeaderInfoCardRow::previewPlayButton() const {
    // Gives null when the toolbar has no play view or one of another type; the callers check for
    // that.
    return std::dynamic_pointer_cast<VQDPlayerPlayPauseButtonInterface>(actionsToolbar_->previewPlayView());
}

void VQUItemHeaderInfoCardRow::setPreviewPlayViewAutoPlay(bool autoPlay) {
    // The row keeps no copy of this setting, so a call made while there is no play button has no
    // effect later.
    if (auto button = previewPlayButton()) button->setAutoPlay(autoPlay);
}

void VQUItemHeaderInfoCardRow::setPreviewPlayViewCardName(const std::optional<std::string>& name) {
    if (auto button = previewPlayButton()) button->setCardName(name);
}

std::shared_ptr<VQUPeravoItemBookmarkButton> VQUItemHeaderInfoCardRow::bookmarkButton() const {
    return std::dynamic_pointer_cast<VQUPeravoItemBookmarkButton>(actionsToolbar_->bookmarkButton());
}

bool VQUItemHeaderInfoCardRow::isBookmarked() const {
    auto bookmark = bookmarkButton();
    return bookmark && bookmark->isBookmarked();
}

void VQUItemHeaderInfoCardRow::setBookmarkButtonCardName(const std::optional<std::string>& name) {
    if (auto bookmark = bookmarkButton()) bookmark->setCardName(name);
}

void VQUItemHeaderInfoCardRow::layoutSubviews() {
    VQUCardRow::layoutSubviews();
    const double width = bounds().width();
    const double height = bounds().height();
    // A row 320 wide leaves 320 - 24 = 296 for a line. The lower limit of 0 keeps a row narrower
    // than both insets from giving negative widths.
    const double maxLineWidth = std::max(0.0, width - 2 * kInset);

    // The title's cap top sits on the row's top inset; the text is centred right of the left inset.
    const auto title = titleFont();
    // With an ascender of 19.5 and a cap height of 14.2, the 5.3 above the capitals rounds down to
    // 5 and the label starts at 12 - 5 = 7.
    const double titleTop = kInset - std::floor(static_cast<float>(title->ascender() - title->capHeight()));
    titleLabel_->setFrame({kInset, titleTop, std::max(0.0, width - kInset), titleHeight_});

    // The primary line: centred, collapsed to no height when empty.
    const double primaryTop = titleTop + titleHeight_ + (11 - capGapOf(primaryFont()));
    const auto primarySize = naturalSize(*primarySubtitleLabel_);
    const double primaryWidth = std::min(primarySize.width, maxLineWidth);
    // Limited to one line's height, even when the text has line breaks and measures taller.
    const double primaryHeight = primaryCollapsed_ ? 0 : std::min(primarySize.height, lineHeightOf(primaryFont()));
    const platform::Rect primary{(width - primaryWidth) / 2, primaryTop, primaryWidth, primaryHeight};
    primarySubtitleLabel_->setFrame(primary);
    primarySubtitleButton_->setFrame(
        {primary.x(), primary.y() - kButtonTopOverhang, primary.width(), primary.height() + kButtonTopOverhang});

    // The secondary line and the date beside it, centred as one; a long album name truncates
    // before the date does. Without a primary line the secondary moves up to its place.
    const double primaryBottom = primaryTop + primaryHeight;
    // Continuing with a primary line at 39 that is 20 high and a strip of 3, this is 59 + 9 = 68;
    // with the primary collapsed it is 39.
    const double secondaryTop = primaryCollapsed_ ? primaryBottom : primaryBottom + (12 - capGapOf(secondaryFont()));
    const auto dateSize = naturalSize(*releaseDateLabel_);
    const double dateWidth = std::min(dateSize.width, maxLineWidth);
    const auto secondarySize = naturalSize(*secondarySubtitleLabel_);
    // The date takes its width first and the name gets the rest. With 296 to share, a date of 60
    // cuts a name of 400 to 236, and the pair starts at (320 - 236 - 60) / 2 = 12.
    const double secondaryWidth = secondaryCollapsed_ ? 0 : std::min(secondarySize.width, maxLineWidth - dateWidth);
    const double secondaryHeight = secondaryCollapsed_ ? 0 : std::min(secondarySize.height, lineHeightOf(secondaryFont()));
    const double lineX = (width - secondaryWidth - dateWidth) / 2;
    secondarySubtitleLabel_->setFrame({lineX, secondaryTop, secondaryWidth, secondaryHeight});
    releaseDateLabel_->setFrame({lineX + secondaryWidth, secondaryTop, dateWidth, dateSize.height});
    secondarySubtitleButton_->setFrame(
        {lineX, secondaryTop - kButtonTopOverhang, secondaryWidth + dateWidth, secondaryHeight + kButtonTopOverhang});

    // Placed from the row's height and not from the lines above, so a collapsed line does not move
    // it.
    actionsToolbar_->setFrame({0, height - kToolbarBottomGap - kToolbarHeight, width, kToolbarHeight});
    // Called directly, after the new frame is set, so the toolbar and the bar inside it are laid
    // out in this same pass.
    actionsToolbar_->layoutSubviews();
    actionsToolbar_->toolbar()->layoutSubviews();
}
