/*
 * Builds and updates one track row: fixed views are made once in setUp, while artwork and play
 * button are made when a style first needs them. An update picks the style, stores the track's
 * texts, hands the track to the play button, then places the text block for that style. From then
 * on the button drives the row through didChangeAudioPlayerState, which shows or hides the player
 * switcher and cuts or restores the texts. layoutSubviews repeats the width-dependent placement
 * from style_, so both places must agree on each style's geometry.
 */
#include "Classes/cardkinds/item/VQUTrackWithPreviewCardRow.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQFTag.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUSegmentedLabel.h"
#include "library/VQFoundation/NSDate+VQF.h"
#include "platform/foundation/UTF16Units.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextLayout.h"

#include <cmath>

namespace {

// From left to right the ordinal spans 8 to 34, a gap of 9 follows, and the divider stands at 43
// with its right edge at 43.5. Text and artwork positions are derived from that edge.
constexpr double kOrdinalX = 8;
constexpr double kOrdinalWidth = 26;
constexpr double kTopInset = 6;
constexpr double kButtonWidth = 44;
// Styles 2 and 4 use the large side, style 3 the small one.
constexpr double kLargeSide = 65;
constexpr double kSmallSide = 48;
constexpr double kStyle4X = 10;
constexpr const char* kFallbackImage = "ios7_no-album-art-cardalbum";
constexpr const char* kEllipsis = "...";

// Paused counts as active, so the switcher stays available while a preview is only paused.
bool isPlayingOrPaused(std::int64_t state) { return state == VQDAudioPlayerStatePlaying || state == VQDAudioPlayerStatePaused; }

// The gap is nonzero only for the tag line of styles 2 and 4.
VQUSegmentedLabelAttributesPtr segment(platform::FontPtr font, long lines, double gap = 0) {
    return std::make_shared<VQUSegmentedLabelAttributes>(std::move(font), lines, true, gap);
}

// Positions are computed in single precision, as the layout of the original rows.
double single(double value) { return double(float(value)); }

// Measures with the label's own font and ignores its frame, so the result can be wider than the
// label.
double widthOf(const std::string& text, const platform::Label& label) {
    return platform::TextLayout::measure(text, label.font(), 0, 1).size.width;
}

} // namespace

// Creates the views that live as long as the row. They are never replaced, so later code uses them
// without null checks, unlike imageView_ and previewPlayView_, which can be null.
void VQUTrackWithPreviewCardRow::setUp() {
    VQUCardRow::setUp();
    setAutoresizesSubviews(true);
    const double height = bounds().height();
    const double width = bounds().width();

    // Taking 12 off the height leaves the inset of 6 above and below: a row 55 high gets an
    // ordinal 43 high.
    indexLabel_ = std::make_shared<platform::Label>(platform::Rect(kOrdinalX, kTopInset, kOrdinalWidth, height - 12));
    indexLabel_->setBackgroundColor(platform::Color::clearColor());
    indexLabel_->setFont(VQUIAppearanceFactory::cardSystemFontDetailRowOrdinal());
    indexLabel_->setTextColor(VQUIAppearanceFactory::cardSystemColorCardSubtitle());
    indexLabel_->setTextAlignment(platform::TextAlignment::Center);
    indexLabel_->setLineBreakMode(platform::LineBreakMode::ByTruncatingTail);
    indexLabel_->setAutoresizingMask(20);

    const double dividerX = single(kOrdinalX + 9 + kOrdinalWidth);
    dividerView_ = std::make_shared<platform::View>(platform::Rect(dividerX, kTopInset, 0.5, height - 12));
    dividerView_->setBackgroundColor(VQUIAppearanceFactory::cardSystemColorTrackVerticalDivider());
    dividerView_->setAutoresizingMask(20);

    // Leaves room for a play button after the divider: 43 + 44 + 0.5 = 87.5. In a row 320 wide the
    // text is then 320 - 25 - 87.5 = 207.5 wide.
    const double textX = single(dividerX + kButtonWidth + 0.5);
    // Only title and artist exist at first; the third segment, the tag line, comes with the first
    // style other than 0.
    auto attributes = std::make_shared<const VQUSegmentedLabel::Attributes>(
        VQUSegmentedLabel::Attributes{segment(VQUIAppearanceFactory::cardSystemFontCardSmallTitle(), 2),
                                      segment(VQUIAppearanceFactory::cardSystemFontCardSubtitle(), 2)});
    segmentLabel_ = VQUSegmentedLabel::create(platform::Rect(textX, 0, single(width - 25 - textX), height), attributes);
    segmentLabel_->setAutoresizingMask(18);
    if (auto title = titleLabel()) {
        title->setTextColor(VQUIAppearanceFactory::cardSystemColorCardSmallTitle());
        title->setLineBreakMode(platform::LineBreakMode::ByTruncatingTail);
    }
    if (auto artist = artistsLabel()) artist->setTextColor(VQUIAppearanceFactory::cardSystemColorCardSubtitle());

    addSubview(indexLabel_);
    addSubview(dividerView_);
    addSubview(segmentLabel_);

    buyButton_ = platform::Button::buttonWithType(platform::ButtonType::Custom);
    buyButton_->addTarget(
        this, [this](platform::Control&) { buyButtonTapped(); }, platform::ControlEventTouchUpInside);
    addSubview(buyButton_);
}

// The three accessors rely on the segment order title, artist, tag. Callers test the result for
// null, as a segment need not exist in the current style.
std::shared_ptr<platform::Label> VQUTrackWithPreviewCardRow::titleLabel() const { return segmentLabel_->labelAtIndex(0); }
std::shared_ptr<platform::Label> VQUTrackWithPreviewCardRow::artistsLabel() const { return segmentLabel_->labelAtIndex(1); }
std::shared_ptr<platform::Label> VQUTrackWithPreviewCardRow::tagLabel() const { return segmentLabel_->labelAtIndex(2); }

double VQUTrackWithPreviewCardRow::dividerRight() const { return dividerView_->frame().maxX(); }

// Sets the number of lines per segment. The title may take two lines in styles 2 and 4, but in
// style 2 a tag takes one of them away, so the block has at most four lines either way.
void VQUTrackWithPreviewCardRow::setSegmentsForStyle(unsigned long style, bool trackHasTag) {
    using F = VQUIAppearanceFactory;
    VQUSegmentedLabel::Attributes attributes;
    switch (style) {
    case 1:
    case 3:
        attributes = {segment(F::cardSystemFontListRowTitle(), 1), segment(F::cardSystemFontListRowSubtitle(), 1),
                      segment(F::cardSystemFontListRowSubtitle(), 1)};
        break;
    case 2:
    case 4:
        attributes = {segment(F::cardSystemFontCardSmallTitle(), style == 2 && trackHasTag ? 1 : 2),
                      segment(F::cardSystemFontCardSubtitle(), 1), segment(F::cardSystemFontListRowSubtitle(), 1, 2)};
        break;
    // Style 0 defines no segments of its own and leaves the current ones in place.
    default: return;
    }
    segmentLabel_->setLabelAttributes(std::make_shared<const VQUSegmentedLabel::Attributes>(std::move(attributes)));
}

// Prepares the views a style needs, before any track data is set. Artwork and button are hidden
// first and shown again only by the styles that use them, so a reused row does not keep the
// artwork of its former style.
void VQUTrackWithPreviewCardRow::updateWithStyle(unsigned long style, bool styleChanged) {
    if (imageView_) imageView_->setHidden(true);
    if (previewPlayView_) previewPlayView_->view()->setHidden(true);
    if (style == 0) return;

    const double rowHeight = bounds().height();
    double x = 0, y = 0, side = 0;
    if (style == 4) {
        indexLabel_->setHidden(true);
        dividerView_->setHidden(true);
        x = kStyle4X;
        // Centres the artwork: in a row 80 high it starts at (80 - 65) / 2 = 7.5.
        y = single((rowHeight - kLargeSide) / 2);
        side = kLargeSide;
    } else {
        indexLabel_->setHidden(false);
        dividerView_->setHidden(false);
        x = dividerRight();
        side = style == 3 ? kSmallSide : kLargeSide;
    }
    // The track is not known here, so the tag is taken as absent; updateWithTrack sets the
    // segments of style 2 again once it knows.
    if (styleChanged) setSegmentsForStyle(style, false);

    // From here on imageView_ exists for styles 2 to 4, which updateWithTrack relies on when it
    // uses it unchecked.
    if (style >= 2) {
        if (!imageView_) {
            imageView_ = std::make_shared<VQUTransitionImageView>();
            imageView_->setResizeAndAlignImage(true);
            addSubview(imageView_);
        }
        imageView_->setFrame({x, y, side, side});
        imageView_->setHidden(false);
    }

    const long buttonStyle = style == 1 ? 0 : 2;
    // A button of the other kind is replaced, not restyled. Styles 2 to 4 share one kind, so only
    // a change to or from style 1 gets here. The new button is added after the artwork and so lies
    // above it.
    if (previewPlayView_ && previewPlayView_->style() != buttonStyle) {
        previewPlayView_->view()->removeFromSuperview();
        previewPlayView_ = nullptr;
    }
    if (!previewPlayView_) {
        previewPlayView_ = VQDPlayerPlayPauseButtonInterface::makeWithStyle(buttonStyle);
        if (!previewPlayView_) return; // no player controls installed: no button
        auto view = previewPlayView_->view();
        if (style == 1) {
            view->setFrame({x, 0, kButtonWidth, rowHeight});
            view->setAutoresizingMask(40);
        } else {
            view->setFrame({x, y, side, side});
            previewPlayView_->setShowBackgroundWhilePlaying(true);
        }
        // The row must already be owned by a shared_ptr, or shared_from_this fails. The cast is
        // needed because the delegate interface is a second base beside VQUCardRow.
        previewPlayView_->setDelegate(std::dynamic_pointer_cast<VQDPlayerPlayPauseButtonDelegate>(shared_from_this()));
        addSubview(view);
        if (auto switcher = previewPlayView_->playerSwitcherButton()) {
            addSubview(switcher);
            // The switcher is a subview of the row, not of the button, and stays transparent until
            // a preview is active.
            switcher->setAlpha(0);
        }
    }
    previewPlayView_->view()->setHidden(false);
}

// Moves the text block sideways only; its top and height stay. With x 63.5 and a right margin of
// 25, a row 320 wide gives a text width of 231.5.
void VQUTrackWithPreviewCardRow::placeTextBlock(double x, double rightMargin) {
    platform::Rect frame = segmentLabel_->frame();
    segmentLabel_->setFrame({x, frame.y(), bounds().width() - rightMargin - x, frame.height()});
}

// Puts the switcher against the right edge, halfway down: 44 wide in a row 320 wide, it starts at
// 276. A switcher without a superview is left alone, so callers add it first.
void VQUTrackWithPreviewCardRow::placeSwitcher() {
    if (!previewPlayView_) return;
    auto switcher = previewPlayView_->playerSwitcherButton();
    if (!switcher || !switcher->superview()) return;
    const double side = switcher->frame().width();
    switcher->setFrame({bounds().width() - side, (bounds().height() - switcher->frame().height()) / 2, side, side});
}

// Covers a row bound to a track whose preview is already active, where waiting for the next state
// change would leave the switcher hidden. The buy button fades out because the switcher takes its
// place.
void VQUTrackWithPreviewCardRow::revealSwitcherIfPlaying() {
    if (!previewPlayView_ || !isPlayingOrPaused(previewPlayView_->state())) return;
    if (auto switcher = previewPlayView_->playerSwitcherButton()) {
        if (switcher->superview().get() != this) addSubview(switcher);
        placeSwitcher();
        switcher->setAlpha(1);
    }
    buyButton_->setAlpha(0);
}

// Binds the row to a track; a null track gives empty texts. The style must be applied first, since
// it creates the button and artwork used below, and the button must have its item before its state
// is read in the switch.
void VQUTrackWithPreviewCardRow::updateWithTrack(const std::shared_ptr<PeravoTrack>& track, long index,
                                                 const std::optional<Items>& completePlaylist,
                                                 const std::optional<std::string>& playlistName, unsigned long style, bool) {
    track_ = track;
    showBuy_ = false;
    // Read before style_ is overwritten, as the comparison decides whether the segments are
    // rebuilt. style_ starts at 0, so a first update with style 0 keeps the segments from setUp.
    const unsigned long oldStyle = style_;
    style_ = style;
    updateWithStyle(style, style != oldStyle);

    rowIndex_ = index;
    // The index counts from zero and the ordinal from one: index 0 shows "1".
    indexLabel_->setText(std::to_string(index + 1));
    // Full texts are kept apart from the labels, because the labels may be cut during playback.
    // Clearing the flag stops a later stop event from treating the new texts as shortened.
    originalSongTitle_ = track ? track->title().value_or("") : "";
    originalArtistTitle_ = track ? track->artistDisplayName().value_or("") : "";
    shortenedTitle_ = false;
    if (auto title = titleLabel()) title->setText(originalSongTitle_);
    if (auto artist = artistsLabel()) artist->setText(originalArtistTitle_);

    if (previewPlayView_) previewPlayView_->setItem(track, completePlaylist, playlistName);
    // Makes this button the one whose state changes may alter the switcher and the texts.
    currentStatusView_ = previewPlayView_;

    const double dividerEdge = dividerRight();
    switch (style) {
    case 0: placeTextBlock(dividerEdge + 20, 25); break;
    case 1: {
        // Both ways give 43.5 + 44 = 87.5, so the text starts at the same place with or without a
        // button.
        const double buttonRight = previewPlayView_ ? previewPlayView_->view()->frame().maxX() : dividerEdge + kButtonWidth;
        placeTextBlock(buttonRight, 25);
        if (previewPlayView_)
            if (auto switcher = previewPlayView_->playerSwitcherButton())
                switcher->setAlpha(isPlayingOrPaused(previewPlayView_->state()) ? 1 : 0);
        break;
    }
    case 2:
    case 3:
    case 4: {
        // The fallback is also set as the image at once, so the former track's cover does not stay
        // while the new one loads or when there is no URL.
        auto fallback = platform::Image::imageNamed(kFallbackImage);
        imageView_->setFallbackImage(fallback);
        imageView_->setImage(fallback);
        std::optional<std::string> url = track ? track->albumImageUrl() : std::nullopt;
        // An empty album URL counts as missing, and the artist picture is tried instead.
        if (!url || url->empty()) url = track ? track->artistImageUrl() : std::nullopt;
        imageView_->setImageURL(url, long(imageView_->frame().width()));
        // The artwork moves onto the divider's position, and the button follows so that it still
        // covers it. This has to come before the text is placed, which starts 10 after the
        // artwork: 43 + 65 + 10 = 118 in style 2, 43 + 48 + 10 = 101 in style 3. Style 4 gets its
        // text position from layoutSubviews.
        if (style != 4) {
            const platform::Rect artwork = imageView_->frame();
            imageView_->setFrame({dividerView_->frame().x(), kTopInset, artwork.width(), artwork.height()});
            if (previewPlayView_) {
                const platform::Rect button = previewPlayView_->view()->frame();
                previewPlayView_->view()->setFrame({dividerView_->frame().x(), kTopInset, button.width(), button.height()});
            }
        }
        revealSwitcherIfPlaying();
        if (style != 4) {
            placeTextBlock(imageView_->frame().maxX() + 10, 9);
            const auto& tag = track ? track->tag() : nullptr;
            // Done on each update, even with an unchanged style, since the last track may have had
            // a tag and this one none.
            if (style == 2) setSegmentsForStyle(2, tag != nullptr);
            // An empty text clears the tag of the track shown before.
            if (auto line = tagLabel()) line->setText(tag ? tag->text().value_or("") : "");
        }
        break;
    }
    default: break;
    }
}

// Binds the row through updateWithTrack, then puts the date over the artist. Each early return
// comes before the first change, so the row is never half updated.
void VQUTrackWithPreviewCardRow::updateWithQuery(const std::shared_ptr<PeravoQuery>& query,
                                                 const std::optional<std::string>& playlistName, long index, unsigned long style,
                                                 bool showBuy) {
    if (!query) return;
    auto results = query->readResults();
    if (!results || results->array().empty()) return;
    auto track = std::dynamic_pointer_cast<PeravoTrack>(results->array().front());
    if (!track) return;
    updateWithTrack(track, index, std::nullopt, playlistName, style, showBuy);
    if (auto title = titleLabel()) title->setText(track->title().value_or(""));
    if (auto artist = artistsLabel()) {
        artist->setText("");
        platform::TextAttributes attributes;
        attributes.font = artist->font();
        attributes.foregroundColor = artist->textColor();
        // The date also replaces the stored artist text; otherwise a stop after shortening would
        // bring back the artist name.
        originalArtistTitle_ = vqf_historyCardDateFormat(query->when());
        artist->setAttributedText(platform::AttributedString(originalArtistTitle_, attributes));
    }
}

// The row does not store the name, it only passes it to the present button. Call this after an
// update, which may have created a new button.
void VQUTrackWithPreviewCardRow::setCardName(const std::optional<std::string>& name) {
    if (previewPlayView_) previewPlayView_->setCardName(name);
}

// Handles two changes: the start of playback, and a stop coming from playing or paused. A pause
// matches neither, so the switcher stays and the texts stay cut.
void VQUTrackWithPreviewCardRow::didChangeAudioPlayerState(VQDPlayerPlayPauseButtonInterface& button, std::int64_t oldState) {
    const std::int64_t state = button.state();
    const bool isCurrent = currentStatusView_.get() == &button;
    if (state == VQDAudioPlayerStatePlaying) {
        // Told of each start, even from a button that is not the current one; only the switcher
        // handling below is limited to the current button.
        if (auto delegate = delegate_.lock()) delegate->trackWithPreviewCardRowDidSelectPreview(*this);
        if (isCurrent) {
            if (auto switcher = button.playerSwitcherButton()) {
                if (switcher->superview().get() != this) addSubview(switcher);
                placeSwitcher();
                switcher->setAlpha(0);
                buyButton_->setAlpha(0);
                switcher->setAlpha(1);
                if (auto delegate = delegate_.lock()) delegate->didDisplayPlayerSelectionPopupButton(switcher, *this);
            }
        }
        // Must follow placeSwitcher, because the cut is measured against the switcher's x
        // position.
        truncateSongTitleIfNeeded();
    } else if (isPlayingOrPaused(oldState) && state == VQDAudioPlayerStateStopped && isCurrent) {
        buyButton_->setAlpha(1);
        if (auto switcher = button.playerSwitcherButton()) switcher->setAlpha(0);
        // Both texts are restored together, as one flag stands for either having been cut.
        if (shortenedTitle_) {
            if (auto title = titleLabel()) title->setText(originalSongTitle_);
            if (auto artist = artistsLabel()) artist->setText(originalArtistTitle_);
            shortenedTitle_ = false;
        }
    }
    // The reporting button becomes the current one; one the row no longer holds matches none.
    currentStatusView_ = previewPlayView_.get() == &button ? previewPlayView_ : nullptr;
}

void VQUTrackWithPreviewCardRow::buyButtonTapped() {
    // Passes the zero-based index: the row showing "5" reports 4.
    if (auto delegate = delegate_.lock()) delegate->tappedBuyButtonOfTrack(track_, rowIndex_);
}

// Prefixes grow in width with each character, so the first that reaches the width is found by
// bisecting the character positions.
std::string VQUTrackWithPreviewCardRow::truncatedLabel(const platform::Label& label, double width) {
    // Without room for any text, for example with a negative width, only the ellipsis is left.
    if (width <= widthOf("", label)) return kEllipsis;
    const std::u16string units = platform::utf16FromUTF8(label.text());
    // Character ends (a surrogate pair is one character).
    std::vector<std::size_t> ends;
    // A high surrogate followed by another unit is no end, so a pair is never split: "a", an emoji
    // and "b" make four units with ends 1, 3 and 4.
    for (std::size_t i = 0; i < units.size(); ++i)
        if (!(units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size())) ends.push_back(i + 1);
    auto prefix = [&](std::size_t count) { return platform::utf8FromUTF16(units.substr(0, count)) + kEllipsis; };
    std::size_t low = 0, high = ends.size();
    // If prefixes of one to five characters measure 20, 28, 36, 44 and 52 with the ellipsis and
    // the width is 40, the search tries 36, 52 and 44 and stops at four characters.
    while (low < high) {
        const std::size_t mid = (low + high) / 2;
        if (widthOf(prefix(ends[mid]), label) >= width)
            high = mid;
        else
            low = mid + 1;
    }
    // When no prefix reaches the width, the whole text is returned with the ellipsis added.
    return prefix(low < ends.size() ? ends[low] : units.size());
}

void VQUTrackWithPreviewCardRow::truncateSongTitleIfNeeded() {
    if (auto title = titleLabel()) truncateLabelIfNeeded(*title);
    if (auto artist = artistsLabel()) truncateLabelIfNeeded(*artist);
}

// Cuts one label only when its text would run under the switcher. Text starting at 87.5 and 200
// wide ends at 287.5; with the switcher at 276 it is cut for a width of 276 - 8 - 87.5 = 180.5.
void VQUTrackWithPreviewCardRow::truncateLabelIfNeeded(platform::Label& label) {
    if (!previewPlayView_) return;
    auto switcher = previewPlayView_->playerSwitcherButton();
    const double switcherX = switcher ? switcher->frame().x() : 0;
    const double textX = segmentLabel_->frame().x();
    // An x of 0 stands for no switcher or one not yet placed, and the text is left whole.
    if (switcherX == 0 || switcherX >= textX + widthOf(label.text(), label)) return;
    label.setText(truncatedLabel(label, switcherX - 8 - textX));
    shortenedTitle_ = true;
}

// Runs after the size changes and uses only style_ and existing views, never the track. In styles
// 2 and 3 the artwork keeps the frame from the last update; only the text width and the switcher
// depend on the row's width.
void VQUTrackWithPreviewCardRow::layoutSubviews() {
    VQUCardRow::layoutSubviews();
    const double dividerEdge = dividerRight();
    switch (style_) {
    case 0: placeTextBlock(dividerEdge + 20, 25); break;
    case 1:
        placeTextBlock(previewPlayView_ ? previewPlayView_->view()->frame().maxX() : dividerEdge + kButtonWidth, 25);
        placeSwitcher();
        break;
    case 2:
    case 3:
        if (imageView_) placeTextBlock(imageView_->frame().maxX() + 10, 9);
        placeSwitcher();
        break;
    case 4: {
        // Style 4 centres on the height, so artwork and button are placed again here. The text
        // starts at 10 + 65 + 10 = 85 and leaves room for the buy button on the right.
        const platform::Rect frame{kStyle4X, single((bounds().height() - kLargeSide) / 2), kLargeSide, kLargeSide};
        if (imageView_) imageView_->setFrame(frame);
        if (previewPlayView_) previewPlayView_->view()->setFrame(frame);
        placeTextBlock(frame.maxX() + 10, 9 + buyButton_->frame().width());
        placeSwitcher();
        break;
    }
    default: break;
    }
}

void VQUTrackWithPreviewCardRow::setImageAlpha(double alpha, bool animated) {
    // A duration of 0 applies the change at once through the same path. The block captures by
    // reference, so it has to run before this call returns.
    platform::View::animateWithDuration(animated ? 0.3 : 0, [&] {
        if (imageView_) imageView_->setAlpha(alpha);
        if (previewPlayView_) previewPlayView_->view()->setAlpha(alpha);
    });
}

// Selection and highlight dim the same views through one alpha value, so the later of the two
// calls decides what is seen.
void VQUTrackWithPreviewCardRow::setRowSelected(bool selected, bool animated) {
    VQUCardRow::setRowSelected(selected, animated);
    setImageAlpha(selected ? 0.4 : 1.0, animated);
}

void VQUTrackWithPreviewCardRow::setRowHighlighted(bool highlighted, bool animated) {
    VQUCardRow::setRowHighlighted(highlighted, animated);
    setImageAlpha(highlighted ? 0.4 : 1.0, animated);
}
