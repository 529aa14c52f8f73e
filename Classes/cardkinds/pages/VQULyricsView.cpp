/*
 * Shows a media container's lyrics in a table, one section per line, with an optional artwork row
 * at the end. applyContainer() is the centre: it drops the old aligner, reads the plain lyrics,
 * picks a new aligner if one fits and starts it. The aligner's callbacks then switch the table to
 * timed lines, move the current line and scroll to it. When the aligner stops, or the player stops
 * or starts playing, reset() clears the container's OMR values and applies it again. Lines, row
 * types and heights are computed from this state on request, so changes to it are followed by a
 * table reload.
 */
#include "Classes/cardkinds/pages/VQULyricsView.h"

#include "Classes/Model/PeravoAlignedLyrics.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/Model/VQDPeravoLyricsAligner.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/cardkinds/pages/VQUArtworkTableViewCell.h"
#include "Classes/cardkinds/pages/VQUVersefallTableViewCell.h"
#include "Classes/ui/VQUSuperView.h"
#include "PlayerSDK/VQDAudioPlayer.h"
#include "PlayerSDK/VQDAudioPlayerState.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerCoordinatorDelegate.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "platform/ui/Image.h"

#include <cmath>

namespace {

// One maker shared by all views, empty until setRecognitionAlignerMaker() is called, which is why
// applyContainer() tests it before the call. As a function-local static it is constructed at first
// use.
VQULyricsView::RecognitionAlignerMaker& recognitionAlignerMaker() {
    static VQULyricsView::RecognitionAlignerMaker maker;
    return maker;
}

// Gives one line more than there are newlines, keeping empty ones: "a\n\nb" becomes "a", "" and
// "b", and an empty text becomes one empty line. Empty lines keep their own sections in the table.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1)
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));
    return lines;
}

// Null unless the aligner, its track and the track's aligned lyrics are all there. The result
// points at the track's own shared_ptr, so use it at once and do not store it.
const std::shared_ptr<PeravoAlignedLyrics>* alignedOf(const std::shared_ptr<VQDPeravoLyricsAligner>& aligner) {
    if (!aligner || !aligner->track() || !aligner->track()->lyricsAligned()) return nullptr;
    return &aligner->track()->lyricsAligned();
}

bool portraitStatusBar() { return VQUSuperView::statusBarOrientation() == 1; }

} // namespace

void VQULyricsView::setRecognitionAlignerMaker(RecognitionAlignerMaker maker) { recognitionAlignerMaker() = std::move(maker); }

// setUp() runs after make_shared because it calls shared_from_this(), which does not work inside
// the constructor.
std::shared_ptr<VQULyricsView> VQULyricsView::create(platform::Rect frame) {
    auto view = std::make_shared<VQULyricsView>(Private{}, frame);
    view->setUp();
    return view;
}

VQULyricsView::VQULyricsView(Private, platform::Rect frame)
    : View(frame), doubleTapGesture_(std::make_shared<platform::GestureRecognizer>(platform::GestureKind::Tap)),
      singleTapGesture_(std::make_shared<platform::GestureRecognizer>(platform::GestureKind::Tap)),
      tableView_(std::make_shared<platform::TableView>(platform::Rect{}, platform::TableViewStyle::Plain)) {
    doubleTapGesture_->setNumberOfTapsRequired(2);
}

void VQULyricsView::setUp() {
    auto self = std::static_pointer_cast<VQULyricsView>(shared_from_this());
    // The view owns the recognizers and the table, so their actions hold it weakly; a strong
    // capture would make a cycle and the view would never be freed.
    std::weak_ptr<VQULyricsView> weak = self;
    tableView_->registerCellFactory(kLineCellID, [] { return std::make_shared<VQUVersefallTableViewCell>(kLineCellID); });
    tableView_->registerCellFactory(kArtworkCellID, [] { return std::make_shared<VQUArtworkTableViewCell>(kArtworkCellID); });
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    tableView_->setBackgroundColor(platform::Color::clearColor());
    tableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    tableView_->setContentInset({0, 0, 20, 0});
    tableView_->reloadData();
    addSubview(tableView_);

    singleTapGesture_->setView(tableView_);
    singleTapGesture_->setAction([weak](platform::GestureRecognizer& tap) {
        auto view = weak.lock();
        if (!view || tap.state() != platform::GestureState::Ended) return;
        if (auto d = view->delegate_.lock()) d->didTap(*view);
    });
    doubleTapGesture_->setView(tableView_);
    doubleTapGesture_->setAction([weak](platform::GestureRecognizer& tap) {
        if (auto view = weak.lock(); view && tap.state() == platform::GestureState::Ended) view->doubleTapped(tap);
    });
    // Without this the first tap of a double tap would also reach the delegate as didTap(). The
    // price is that a single tap is reported after the double tap has failed.
    singleTapGesture_->requireGestureRecognizerToFail(doubleTapGesture_);

    auto& center = platform::NotificationCenter::defaultCenter();
    playerStateObserver_.emplace(
        center, center.addObserver(kVQDPlayerStateChangedNotification, nullptr, [weak](const platform::Notification&) {
            if (auto view = weak.lock()) view->playerStateChanged();
        }));
}

// dropAligner() cannot be used here: it calls shared_from_this(), which throws once the last owner
// is gone.
VQULyricsView::~VQULyricsView() {
    if (lyricsAligner_) lyricsAligner_->stop(); // its listener list holds this view weakly
}

void VQULyricsView::setContainer(std::shared_ptr<VQDMediaContainer> container) {
    sequence_.checkCalledOnValidSequence();
    // Setting the same container again keeps the running aligner, the current line and the scroll
    // position.
    if (container == container_) return rereadStaticLyrics();
    applyContainer(std::move(container));
}

// The same container's track may have got its lyrics since it was set (the lyrics card copies the
// server page's lyrics in at a later preparation): its lines are read again, the aligner kept.
void VQULyricsView::rereadStaticLyrics() {
    const auto track = container_ ? container_->track() : nullptr;
    const auto full = track ? track->lyricsFull() : std::nullopt;
    // A track without text leaves the lines that show as they are.
    if (!full) return;
    auto lines = splitLines(*full);
    // Equal lines cause neither a reload nor a delegate call, so repeated preparations of the same
    // card cost little.
    if (lines == staticLyricsLines_) return;
    staticLyricsLines_ = std::move(lines);
    tellTypeChanged();
    tableView_->reloadData();
}

// The member is emptied before the aligner is touched, so a nested call finds nothing to drop. If
// the view were still listening, a report of the stop would enter lyricsAlignerStateDidChange()
// and start a reset() in the middle of this change.
void VQULyricsView::dropAligner() {
    if (!lyricsAligner_) return;
    // Off the list first, so the view does not hear its own stop.
    auto aligner = std::move(lyricsAligner_);
    aligner->removeListener(std::static_pointer_cast<VQULyricsView>(shared_from_this()));
    aligner->stop();
}

// Taken by value, so reset() can pass container_ itself. The old aligner goes first, since its
// callbacks work on the lines and the current index that are replaced below.
void VQULyricsView::applyContainer(std::shared_ptr<VQDMediaContainer> container) {
    dropAligner();
    container_ = std::move(container);
    staticLyricsLines_.clear();
    currentVersefallLineIndex_ = -1;
    if (!container_) {
        tableView_->reloadData();
        return;
    }
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    // A container with OMR info gets its aligner from the maker or gets none; the player is not
    // tried for it. Otherwise the player must not be stopped and must be playing this very item.
    if (container_->hasOMRInfo()) {
        if (const auto& maker = recognitionAlignerMaker())
            lyricsAligner_ = maker(container_, container_->omrStartTime(), container_->omrSearchId());
    } else if (const auto& player = coordinator->activePlayer(); player && player->state() != VQDAudioPlayerStateStopped) {
        auto nowPlaying = coordinator->nowPlayingItem();
        auto playing = nowPlaying ? VQDPlayerItemTrack(nowPlaying->item()) : nullptr;
        // This compares object identity, not track ids: a second object for the same track does
        // not match and gets no aligner.
        if (playing && container_->item() && std::static_pointer_cast<PeravoItem>(playing) == container_->item())
            lyricsAligner_ = coordinator->lyricsAlignerForMediaContainer(container_);
    }
    const auto track = container_->track();
    if (auto full = track ? track->lyricsFull() : std::nullopt) {
        staticLyricsLines_ = splitLines(*full);
        tellTypeChanged();
    }
    tableView_->reloadData();
    tableView_->setContentOffset({0, 0});
    // Started last, when the table already shows the plain lines, and listened to before run(), so
    // a state reported during run() is not missed.
    if (lyricsAligner_) {
        lyricsAligner_->addListener(std::static_pointer_cast<VQULyricsView>(shared_from_this()));
        lyricsAligner_->run();
    }
}

// Falls back from a recognition result to whatever the player offers. The OMR values are cleared
// on the container itself, so other holders of it see the change too. Applying it again sets the
// current line to -1 and scrolls to the top.
void VQULyricsView::reset() {
    dropAligner();
    if (container_) {
        container_->setOmrSearchId(std::nullopt);
        container_->setOmrStartTime(0);
    }
    applyContainer(container_);
}

void VQULyricsView::playerStateChanged() {
    const auto& player = VQDPlayerCoordinator::sharedInstance()->activePlayer();
    if (!player) return;
    const auto state = player->state();
    // Other states, such as paused, keep the aligner and the current line. On playing, the
    // container may now match the playing item and get the player's aligner; on stopped,
    // applyContainer() takes none from the player.
    if (state == VQDAudioPlayerStateStopped || state == VQDAudioPlayerStatePlaying) reset();
}

// Timed lyrics win once the aligner reports that it is aligned; until then a track with text
// counts as static. Empty text counts as none.
long VQULyricsView::lyricsType() const {
    if (lyricsAligner_ && lyricsAligner_->alignmentState() == VQDPeravoLyricsAligner::kAlignmentAligned)
        return LyricsTypeVersefall;
    const auto track = container_ ? container_->track() : nullptr;
    const auto full = track ? track->lyricsFull() : std::nullopt;
    return full && !full->empty() ? LyricsTypeStatic : LyricsTypeNone;
}

// Depends on the kind of aligner held, not on whether it has aligned yet.
bool VQULyricsView::isShowingOMRVersefall() const { return lyricsAligner_ && lyricsAligner_->isTypeOMR(); }

// Returns a reference into the aligned lyrics or into staticLyricsLines_, so do not keep it across
// a change of container or aligner.
const std::vector<std::string>& VQULyricsView::lines() const {
    if (const auto* aligned = alignedOf(lyricsAligner_)) return (*aligned)->lines();
    return staticLyricsLines_;
}

long VQULyricsView::lineForTime(double seconds) const {
    const auto* aligned = alignedOf(lyricsAligner_);
    if (!aligned) return -1;
    const auto& starts = (*aligned)->startTimes();
    for (long i = long(starts.size()) - 1; i >= 0; --i) {
        const auto& start = starts[std::size_t(i)];
        // In single precision, as the times are stored.
        if (PeravoAlignedLyrics::isValidStartTime(start) && seconds > double(*start - 0.5f)) return i;
    }
    return -1;
}

void VQULyricsView::setOrientation(long orientation) {
    orientation_ = orientation;
    tableView_->reloadData();
}

// Fonts and paddings feed both the cells and the row heights, so a new configuration needs a full
// reload.
void VQULyricsView::setLyricLineConfiguration(LyricLineConfiguration configuration) {
    configuration_ = std::move(configuration);
    tableView_->reloadData();
}

void VQULyricsView::setShowArtworkAtBottom(bool value) {
    showArtworkAtBottom_ = value;
    // The bottom inset of 20 goes with the artwork row; without the row the last line ends flush.
    tableView_->setContentInset({0, 0, value ? 20.0 : 0.0, 0});
    tableView_->reloadData();
}

void VQULyricsView::layoutSubviews() {
    View::layoutSubviews();
    tableView_->setFrame(bounds());
    // Row heights depend on the table's width, so they are asked for again after each layout.
    tableView_->reloadData();
}

void VQULyricsView::tellTypeChanged() {
    if (auto d = delegate_.lock()) d->lyricsTypeChanged(*this);
}

// --- the aligner

void VQULyricsView::lyricsAlignerStateDidChange(VQDPeravoLyricsAligner&, bool isRunning) {
    // An aligner that ends by itself takes its timed lines with it. reset() may already tell the
    // delegate, so it can hear of a type change twice in a row and should read lyricsType() each
    // time.
    if (!isRunning) reset();
    tellTypeChanged();
}

void VQULyricsView::lyricsAlignerAlignmentStateDidChange(VQDPeravoLyricsAligner&, std::int64_t alignmentState) {
    // Other states leave the table alone. Once aligned, lines() and rowType() can give other
    // answers for every row, hence a full reload, done before the delegate is told.
    if (alignmentState != VQDPeravoLyricsAligner::kAlignmentAligned) return;
    tableView_->reloadData();
    tellTypeChanged();
    tableView_->flashScrollIndicators();
}

void VQULyricsView::lyricsAlignerAlignmentTimeDidChange(VQDPeravoLyricsAligner&, double seconds) {
    const long old = currentVersefallLineIndex_;
    const long line = lineForTime(seconds);
    // Stored before the rows reload, because rowType() compares against it to choose the live row.
    currentVersefallLineIndex_ = line;
    if (line == old) return;
    const long sections = tableView_->numberOfSections();
    std::vector<platform::IndexPath> paths;
    for (long section : {old, line})
        if (section != -1 && section < sections) paths.push_back(platform::IndexPath{section, 0});
    if (paths.empty()) return;
    (void)tableView_->reloadRowsAtIndexPaths(paths, platform::TableViewRowAnimation::Fade);
    // The new line was added after the old one, so when it has a row it is the last path.
    if (shouldAutoScroll_) tableView_->scrollToRowAtIndexPath(paths.back(), platform::TableViewScrollPosition::Middle, true);
}

// --- the table

bool VQULyricsView::showsArtworkRow() const {
    // The row needs the setting, a track and a non-empty artwork address; the section count relies
    // on this answer.
    const auto track = container_ ? container_->track() : nullptr;
    const auto url = track ? track->artworkImageURL() : std::nullopt;
    return showArtworkAtBottom_ && url && !url->empty();
}

// Looks at visible cells alone, so artwork scrolled out of view counts as settled. A table that
// has sections but no cells yet has not been laid out and counts as unsettled.
bool VQULyricsView::isArtworkSettled() const {
    const auto cells = tableView_->visibleCells();
    if (cells.empty() && tableView_->numberOfSections() > 0) return false;
    for (const auto& cell : cells)
        if (auto artwork = std::dynamic_pointer_cast<VQUArtworkTableViewCell>(cell)) {
            const auto& image = artwork->artworkImageView();
            // A failed load is final and counts as settled. The placeholder does not: it is
            // recognised by being the same object as the fallback image.
            if (!image->imageLoadFailed() && (!image->originalImage() || image->originalImage() == image->fallbackImage()))
                return false;
        }
    return true;
}

// With 12 lines, sections 0 to 11 are the lines and section 12 is the artwork row. The cell and
// height methods tell the two apart by the same bound.
long VQULyricsView::numberOfSectionsInTableView(platform::TableView&) {
    return long(lines().size()) + (showsArtworkRow() ? 1 : 0);
}

// Until alignment is reached every row is static, even if lines() already reads the aligned text;
// afterwards one row at most is live.
VQULyricTextType VQULyricsView::rowType(long line) const {
    if (!lyricsAligner_ || lyricsAligner_->alignmentState() != VQDPeravoLyricsAligner::kAlignmentAligned)
        return VQULyricTextTypeStatic;
    return line == currentVersefallLineIndex_ ? VQULyricTextTypeLive : VQULyricTextTypeNonlive;
}

platform::TableViewCellPtr VQULyricsView::cellForRowAtIndexPath(platform::TableView& tableView,
                                                                const platform::IndexPath& indexPath) {
    const long section = indexPath.section;
    const auto& shown = lines();
    if (section >= long(shown.size())) {
        auto cell = std::static_pointer_cast<VQUArtworkTableViewCell>(
            tableView.dequeueReusableCellWithIdentifier(kArtworkCellID, indexPath));
        auto placeholder = platform::Image::imageNamed("ios7_no-album-art-cardalbum");
        // Set before the address, so a reused cell does not keep earlier artwork and an image that
        // arrives at once is not covered by the placeholder.
        cell->artworkImageView()->setImage(placeholder);
        cell->artworkImageView()->setFallbackImage(placeholder);
        // Two thirds of the width in portrait, else of the height: a table 375 wide gives 250.
        // heightForRowAtIndexPath() uses the same formula, so change both together.
        double width = (portraitStatusBar() ? tableView.bounds().width() : tableView.bounds().height()) * 2 / 3;
        // Converting NaN to an integer is undefined, so it is replaced before the casts below.
        if (std::isnan(width)) width = 1;
        cell->setImageWidth(long(width));
        const auto track = container_ ? container_->track() : nullptr;
        cell->artworkImageView()->setImageURL(track ? track->artworkImageURL() : std::nullopt, std::int32_t(width));
        return cell;
    }
    auto cell =
        std::static_pointer_cast<VQUVersefallTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kLineCellID, indexPath));
    cell->configure(configuration_, rowType(section), shown[std::size_t(section)], orientation_);
    return cell;
}

std::optional<double> VQULyricsView::heightForRowAtIndexPath(platform::TableView& tableView,
                                                             const platform::IndexPath& indexPath) {
    const long section = indexPath.section;
    const auto& shown = lines();
    const platform::Rect bounds = tableView.bounds();
    if (section >= long(shown.size())) return (portraitStatusBar() ? bounds.width() : bounds.height()) * 2 / 3;
    const double p = configuration_.versefallTextHighlightPadding;
    platform::TextLayoutOptions options;
    // The font depends on the row type, so a row's height can change as its line becomes live or
    // stops being so.
    options.font = configuration_.fontFor(rowType(section), orientation_);
    options.alignment = platform::TextAlignment::Center;
    // Half the padding between wrapped lines, the same rule as
    // VQUHightlightedTextTextView::restyle().
    options.lineSpacing = p / 2;
    options.width = std::max(1.0, bounds.width() - 2 * p);
    const double height =
        platform::TextLayout::measure(platform::AttributedString(shown[std::size_t(section)]), options).size.height;
    // Text height is capped at 1000 before the padding is added, then the sum is rounded to the
    // nearest half point: 41.3 with a padding of 8 is 57.3 and becomes 57.5.
    return std::round((std::min(height, 1000.0) + 2 * p) * 2) / 2;
}

std::optional<double> VQULyricsView::heightForHeaderInSection(platform::TableView&, long) {
    // Each row already holds the highlight padding above and below its text, so the header adds
    // what is left of the wanted gap: 24 with a padding of 8 leaves 8, and 10 leaves 0 rather than
    // a negative height.
    return std::max(0.0, configuration_.lyricsTextPadding - 2 * configuration_.versefallTextHighlightPadding);
}

void VQULyricsView::scrollViewDidEndDragging(platform::ScrollView&, bool willDecelerate) {
    if (!willDecelerate) resumeAutoScrollIfLineShown();
}

void VQULyricsView::resumeAutoScrollIfLineShown() {
    if (currentVersefallLineIndex_ == -1 || shouldAutoScroll_) return;
    // The table having a cell for the current line is taken as the line being in view. If it has
    // none, the user is reading elsewhere and the scroll position is left to them.
    if (tableView_->cellForRowAtIndexPath(platform::IndexPath{currentVersefallLineIndex_, 0})) shouldAutoScroll_ = true;
}

// Seeks the player to the tapped line. Each condition that is not met ends it silently: a row
// under the tap, aligned lyrics, a player that is playing or paused, and a valid start time for
// the line.
void VQULyricsView::doubleTapped(const platform::GestureRecognizer& gesture) {
    const auto path = tableView_->indexPathForRowAtPoint(gesture.locationInView());
    if (!path) return;
    const auto* aligned = alignedOf(lyricsAligner_);
    if (!aligned) return;
    const auto& starts = (*aligned)->startTimes();
    const long section = path->section;
    // Also stops a tap on the artwork row, whose section lies past the last line.
    if (section >= long(starts.size())) return;
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    const auto& player = coordinator->activePlayer();
    if (!player || (player->state() != VQDAudioPlayerStatePlaying && player->state() != VQDAudioPlayerStatePaused)) return;
    const auto& start = starts[std::size_t(section)];
    if (!PeravoAlignedLyrics::isValidStartTime(start) || !lyricsAligner_) return;
    // Seeks to the true start, without the half second lead of lineForTime(): a line at 42 is
    // played from 42, which is past 41.5, so that line has already started.
    player->setCurrentPlaybackTime(double(*start));
    // Logged after the seek, so taps that did nothing are not counted. A missing page name or
    // track id is sent as an empty string, and an item that is not a PeravoTrack as "none".
    const auto d = coordinator->delegate();
    const std::string page = d ? d->screenNameForLogging().value_or("") : "";
    const auto track = container_ ? std::dynamic_pointer_cast<PeravoTrack>(container_->item()) : nullptr;
    using platform::Value;
    LOG_GAEvent_UiEvent::logPageName(Value(page), Value("playerDoubleTap"), Value("tap"), Value(track ? "track" : "none"),
                                     Value(track ? track->trackId().value_or("") : ""), Value(""), Value(""), Value(""),
                                     Value(""), Value(""), Value(""), Value(""), Value(""), Value(""), Value(""), nullptr);
}
