/*
 * Binds a track to a row and keeps the row in step with two helpers, the media lookup and the
 * preview button. setItem fills the labels through updateDisplay, hands the track to the button
 * and starts a new lookup. The lookup reports to mediaRepresentativeStateDidChangeTo, which hides
 * or shows the buy button; the player reports to didChangeAudioPlayerState, which dims the
 * thumbnail and swaps the buy button for the switcher. setupSubviews has to run before any of
 * this, as updateDisplay and frameLabels use the labels without a null check.
 */
#include "Classes/pages/VQUTrackTableCell.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/TrackMediaRepresentative.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/pages/VQUInfoScreenHooks.h"
#include "Classes/pages/VQUSearchTimeText.h"
#include "Classes/ui/SearchTimeView.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <algorithm>

using namespace platform;

namespace {

constexpr long kTrackRowPlayButtonStyle = 2;
constexpr double kTrackRowThumbnailInset = 9;
constexpr double kTrackRowThumbnailSide = 65;
constexpr double kTrackRowMaxTitleHeight = 300;

} // namespace

VQUTrackTableCell::VQUTrackTableCell(std::weak_ptr<PeravoItemListHost> host, std::string reuseIdentifier)
    : VQUFeaturedImageTableCell(std::move(host), std::move(reuseIdentifier)) {}

VQUTrackTableCell::~VQUTrackTableCell() {
    if (mediaRepresentative_) {
        // Detached before the cancel, so that a state change raised by cancelling cannot reach a
        // cell that is being destroyed.
        mediaRepresentative_->setDelegate({});
        mediaRepresentative_->cancel();
    }
}

void VQUTrackTableCell::registerRowKind() {
    registerCellMaker(
        kClassName,
        [](const std::weak_ptr<PeravoItemListHost>& host) -> std::shared_ptr<VQUPeravoTableCell> {
            return initWithItemListHost(host);
        },
        featuredRowHeight());
}

void VQUTrackTableCell::setup() {
    VQUFeaturedImageTableCell::setup();
    // Both values are set after the base's setup so that they stand. The row makes its own title
    // and artist labels in setupSubviews.
    setIsBuyButtonSupportedAtSetup(true);
    setIsLabelSupportedAtSetup(false);
}

void VQUTrackTableCell::setupSubviews() {
    VQUFeaturedImageTableCell::setupSubviews();
    setIsDisclosureImageHidden(true);
    // Filling lets a picture that is not square run past the thumbnail's edges, which is why
    // clipping is turned on with it.
    mainImageView()->setContentMode(ContentMode::ScaleAspectFill);
    mainImageView()->setClipsToBounds(true);
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(Font::fontWithName("HelveticaNeue-Light", 16));
    titleLabel_->setTextColor(grey(204));
    titleLabel_->setNumberOfLines(2);
    titleLabel_->setBackgroundColor(Color::clearColor());
    contentView()->addSubview(titleLabel_);
    artistLabel_ = std::make_shared<Label>();
    artistLabel_->setFont(Font::fontWithName("HelveticaNeue-Light", 12));
    artistLabel_->setTextColor(grey(153));
    artistLabel_->setBackgroundColor(Color::clearColor());
    contentView()->addSubview(artistLabel_);
    // The player controls install the button maker; until then the row has no play button.
    previewPlayButton_ = VQDPlayerPlayPauseButtonInterface::makeWithStyle(kTrackRowPlayButtonStyle);
    if (previewPlayButton_) {
        previewPlayButton_->view()->setAccessibilityLabel(
            VQULocalizedString::playerControlPreviewButtonAccessibilityLabelStringKey());
        // shared_from_this needs a shared_ptr that already owns the cell, so this method cannot be
        // run from a constructor. The pointer made from it shares that ownership count while
        // pointing at the cell's delegate base.
        auto self = std::static_pointer_cast<VQUTrackTableCell>(shared_from_this());
        previewPlayButton_->setDelegate(std::shared_ptr<VQDPlayerPlayPauseButtonDelegate>(self, this));
        contentView()->addSubview(previewPlayButton_->view());
    }
}

std::optional<std::string> VQUTrackTableCell::imageRequestURLString() const {
    auto current = track();
    if (!current) return std::nullopt;
    // The album's picture goes first; the artist's is used only when the album has no URL.
    if (auto album = current->albumImageUrl()) return album;
    return current->artistImageUrl();
}

// Null when the row has no item or the item is not a track.
std::shared_ptr<PeravoTrack> VQUTrackTableCell::track() const { return std::dynamic_pointer_cast<PeravoTrack>(item()); }

std::optional<std::string> VQUTrackTableCell::representedTrackID() const {
    auto current = track();
    return current ? current->itemId() : std::nullopt;
}

void VQUTrackTableCell::setItem(const std::shared_ptr<PeravoItem>& item) {
    auto newTrack = std::dynamic_pointer_cast<PeravoTrack>(item);
    // Items of another type are ignored, and so is the object already shown. When a shown track's
    // fields change, the refresh goes through representedTrackDidUpdate instead.
    if (!newTrack || item == this->item()) return;
    // Goes first, because updateDisplay and the later callbacks read the new track back through
    // track().
    VQUFeaturedImageTableCell::setItem(item);
    updateDisplay();
    if (previewPlayButton_) previewPlayButton_->setItem(newTrack, list(), VQULocalizedString::historyPageTitleStringKey());
    // The old lookup is cut off before the new one starts, or a late report about the previous
    // track would change this track's buttons.
    if (mediaRepresentative_) {
        mediaRepresentative_->setDelegate({});
        mediaRepresentative_->cancel();
    }
    mediaRepresentative_.reset();
    // Without the session's media cache there is nothing to look the track up in.
    const auto& provider = VQUInfoScreenHooks::current().mediaCache;
    auto cache = provider ? provider() : nullptr;
    if (!cache) return;
    mediaRepresentative_ = std::make_shared<TrackMediaRepresentative>(newTrack, cache);
    auto self = std::static_pointer_cast<VQUTrackTableCell>(shared_from_this());
    mediaRepresentative_->setDelegate(std::shared_ptr<MediaRepresentativeDelegate>(self, this));
    // Called once the delegate is in place, so that states reported from the start of the lookup
    // reach the row.
    mediaRepresentative_->refresh();
}

void VQUTrackTableCell::updateDisplay() {
    isUpdating_ = true;
    auto current = track();
    // Without a track the texts become empty and the popularity 0.
    const std::string title = current ? current->title().value_or("") : "";
    if (titleLabel_->text() != title) {
        titleLabel_->setText(title);
        titleLabel_->sizeToFit();
    }
    const std::string artist = current ? current->artistName().value_or("") : "";
    // An unchanged text is not measured again. The comparison is with what the label shows, so a
    // text that a subclass has extended counts as different and is put back to the bare artist.
    if (artistLabel_->text() != artist) {
        artistLabel_->setText(artist);
        artistLabel_->sizeToFit();
    }
    setPopularity(current ? unsigned(current->popularity()) : 0);
    setNeedsSubviewLayout();
    titleLabel_->setAccessibilityLabel(titleLabel_->text());
    isUpdating_ = false;
}

void VQUTrackTableCell::setSearchTimeDate(std::optional<Date> date) {
    setSearchTime(date);
    // The label is made for the first date and then kept. Clearing the date empties its text, and
    // frameLabels leaves it out for want of a search time.
    if (date && !searchTimeLabel_) {
        searchTimeLabel_ = std::make_shared<SearchTimeView>(Rect{0, 0, 10, 10}, true);
        searchTimeLabel_->setAutoresizingMask(AutoresizingFlexibleRightMargin);
        contentView()->addSubview(searchTimeLabel_);
    }
    if (!searchTimeLabel_) return;
    const std::string text = date ? VQUSearchTimeText::shortTimeText(*date) : "";
    // Two dates that give the same short text need no new layout.
    if (text == searchTimeText_) return;
    searchTimeText_ = text;
    searchTimeLabel_->setText(text);
    if (date) searchTimeLabel_->sizeToFit();
    setNeedsSubviewLayout();
}

void VQUTrackTableCell::frameLabels() {
    const Rect content = contentView()->bounds();
    const double h = content.height();
    const double left = mainImageView()->frame().maxX();
    // The buy button takes up room only while it is in a view; otherwise the texts may run towards
    // the row's edge.
    const double right = buyButton() && buyButton()->superview() ? buyButton()->frame().x() : content.width();
    const double x = left + kTrackRowThumbnailInset;
    // The texts start 9 after the thumbnail and end 7 before the right limit. With the thumbnail
    // ending at 74 and a buy button at 260, x is 83 and the width 170, so they end at 253. The
    // lower bound of 0 keeps a narrow row from giving a negative width.
    const double width = std::max(0.0, right - left - 16);
    const double artistHeight = artistLabel_->frame().height();
    if (searchTime() && searchTimeLabel_) {
        const double titleHeight = titleLabel_->frame().height();
        const double timeHeight = searchTimeLabel_->frame().height();
        // Centres the three lines as one block: heights of 20, 15 and 15 in a row of 83 start at
        // (83 - 50) / 2 = 16.5.
        const double y = (h - titleHeight - artistHeight - timeHeight) / 2;
        titleLabel_->setFrame({x, y, width, titleHeight});
        artistLabel_->setFrame({x, y + titleHeight, width, artistHeight});
        searchTimeLabel_->setFrame({x, y + titleHeight + artistHeight, searchTimeLabel_->frame().width(), timeHeight});
        return;
    }
    const double y = (h - titleLabel_->frame().height() - artistHeight) / 2;
    // Measured for the width at hand, so a long title can wrap to its second line; the cap bounds
    // the result.
    const double titleHeight =
        std::min(kTrackRowMaxTitleHeight, titleLabel_->sizeThatFits({width, kTrackRowMaxTitleHeight}).height);
    titleLabel_->setFrame({x, y, width, titleHeight});
    artistLabel_->setFrame({x, y + titleHeight, width, artistHeight});
}

void VQUTrackTableCell::doSubviewLayout() {
    VQUFeaturedImageTableCell::doSubviewLayout();
    // The thumbnail is placed first, since the play button, the highlight and the labels take
    // their positions from it.
    mainImageView()->setFrame({kTrackRowThumbnailInset, kTrackRowThumbnailInset, kTrackRowThumbnailSide, kTrackRowThumbnailSide});
    if (previewPlayButton_) {
        previewPlayButton_->view()->setCenter(mainImageView()->center());
        // Done even while the switcher is in no view, so that it appears exactly where the buy
        // button was.
        if (buyButton()) previewPlayButton_->playerSwitcherButton()->setCenter(buyButton()->center());
    }
    // Bounds rather than frame, because the highlight is a subview of the thumbnail.
    if (highlight_) highlight_->setFrame(mainImageView()->bounds());
    frameLabels();
}

void VQUTrackTableCell::logBuyImpression() {
    auto current = track();
    // An impression counts only for a visible row whose track has a store address to buy from.
    if (!current || !current->itmsUrl() || current->itmsUrl()->empty() || !isVisible()) return;
    const auto idType = PeravoItem::itemIDTypeForPeravoDataType(current->itemType());
    const auto id = current->itemId();
    LOG_GAEvent_UiEvent::logPageName({}, "buy", "display", idType ? Value(*idType) : Value(), id ? Value(*id) : Value(), {}, {},
                                     {}, {}, 0, 0, {}, {}, 0);
}

void VQUTrackTableCell::mediaRepresentativeStateDidChangeTo(MediaRepresentative& representative, std::uint64_t state) {
    // The buy button stays hidden during the lookup; the finished state decides whether it comes
    // back.
    if (state == MediaRepresentative::kStateLookingUp && buyButton()) buyButton()->setHidden(true);
    if (state == MediaRepresentative::kStateFinished) {
        // The button is given the track again, this time without a list.
        if (representative.canPlayIpod() && previewPlayButton_)
            previewPlayButton_->setItem(track(), std::nullopt, VQULocalizedString::historyPageTitleStringKey());
        if (buyButton()) {
            // Hidden again where buying is not supported; otherwise each finished lookup on a
            // visible row logs an impression.
            buyButton()->setHidden(!isBuyButtonSupported());
            if (isBuyButtonSupported()) logBuyImpression();
        }
    }
    setNeedsSubviewLayout();
}

void VQUTrackTableCell::didChangeAudioPlayerState(VQDPlayerPlayPauseButtonInterface& button, std::int64_t) {
    // Works from the button's present state; the argument carries the old one and is not used.
    // States 3, 4 and 5 bring up the highlight and the switcher, and any other state takes them
    // away.
    const std::int64_t state = button.state();
    if (state == 3 || state == 4 || state == 5) {
        highlightThumbnail();
        showSwitcher();
    } else {
        unhighlightThumbnail();
        hideSwitcher();
    }
}

void VQUTrackTableCell::highlightThumbnail() {
    // An attached highlight that is not transparent is left alone, so moving between playing
    // states does not restart the fade.
    if (highlight_ && highlight_->superview() && highlight_->alpha() != 0) return;
    if (!highlight_) highlight_ = std::make_shared<View>();
    highlight_->setFrame(mainImageView()->bounds());
    highlight_->setBackgroundColor(Color::blackColor());
    highlight_->setAlpha(0);
    mainImageView()->addSubview(highlight_);
    // The animation holds the view and not the cell, so it neither needs the cell nor keeps it
    // alive.
    auto shown = highlight_;
    View::animateWithDuration(0.2, [shown] { shown->setAlpha(kHighlightAlpha); });
}

void VQUTrackTableCell::unhighlightThumbnail() {
    if (!highlight_ || highlight_->alpha() == 0) return;
    // The view leaves the thumbnail once faded but stays in highlight_, ready for the next time.
    auto shown = highlight_;
    View::animateWithDuration(
        0.2, [shown] { shown->setAlpha(0); }, [shown](bool) { shown->removeFromSuperview(); });
}

void VQUTrackTableCell::showSwitcher() {
    if (!previewPlayButton_) return;
    auto switcher = previewPlayButton_->playerSwitcherButton();
    // Being in a view is what marks the switcher as shown, here and in hideSwitcher, so a repeated
    // call does nothing.
    if (!switcher || switcher->superview()) return;
    switcher->setAlpha(0);
    contentView()->addSubview(switcher);
    auto buy = buyButton();
    View::animateWithDuration(
        0.1,
        [switcher, buy] {
            switcher->setAlpha(1);
            if (buy) buy->setAlpha(0);
        },
        [buy](bool) {
            if (!buy) return;
            buy->removeFromSuperview();
            // Opacity is restored once the button is out of the view, so the fade leaves no
            // transparent button behind.
            buy->setAlpha(1);
        });
}

void VQUTrackTableCell::hideSwitcher() {
    unhighlightThumbnail();
    if (!previewPlayButton_) return;
    auto switcher = previewPlayButton_->playerSwitcherButton();
    if (!switcher || !switcher->superview()) return;
    auto buy = buyButton();
    if (buy) {
        // Put back fully transparent so that the two buttons cross-fade. Opacity is separate from
        // the hidden flag, so a button hidden by the lookup stays hidden.
        buy->setAlpha(0);
        contentView()->addSubview(buy);
    }
    View::animateWithDuration(
        0.1,
        [switcher, buy] {
            switcher->setAlpha(0);
            if (buy) buy->setAlpha(1);
        },
        [switcher](bool) { switcher->removeFromSuperview(); });
}

void VQUTrackTableCell::handleCellWasPressed(VQUPeravoTableCell&) { pushItemPage(); }

void VQUTrackTableCell::prepareForReuse() {
    VQUFeaturedImageTableCell::prepareForReuse();
    // Only stops the work; the object stays until setItem replaces it for another track.
    if (mediaRepresentative_) mediaRepresentative_->cancel();
}
