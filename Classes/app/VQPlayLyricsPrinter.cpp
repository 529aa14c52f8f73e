/*
 * Prints a track's lyrics by steering an undrawn lyrics view and listening to what it reports. A
 * now-playing change starts a lookup, whose completion puts the track's container into the view;
 * the view's type changes and its aligner's time reports then drive the output. The last printed
 * line and the shown flag belong to one container and are reset with it.
 */
#include "Classes/app/VQPlayLyricsPrinter.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/Model/VQDPeravoLyricsAligner.h"
#include "Classes/net/VQServerHosts.h"
#include "PlayerSDK/VQDAudioPlayerState.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "platform/foundation/TerminalText.h"

// Delegate and observer are set here, not in the constructor, because no shared pointer to the
// printer exists until make_shared returns. The observer holds a weak pointer, so it does not keep
// the printer alive.
std::shared_ptr<VQPlayLyricsPrinter> VQPlayLyricsPrinter::create(std::ostream& out) {
    auto printer = std::make_shared<VQPlayLyricsPrinter>(out);
    printer->lyricsView_->setDelegate(printer);
    std::weak_ptr<VQPlayLyricsPrinter> weak = printer;
    auto& center = platform::NotificationCenter::defaultCenter();
    printer->indexObserver_ = platform::ScopedObserver(
        center, center.addObserver(kVQDNowPlayingIndexChangedNotification, nullptr, [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->nowPlayingIndexChanged();
        }));
    return printer;
}

VQPlayLyricsPrinter::VQPlayLyricsPrinter(std::ostream& out) : out_(out), lyricsView_(VQULyricsView::create(kLyricsViewFrame())) {}

void VQPlayLyricsPrinter::nowPlayingIndexChanged() {
    mainSequence_.checkCalledOnValidSequence();
    auto nowPlaying = VQDPlayerCoordinator::sharedInstance()->nowPlayingItem();
    auto track = nowPlaying ? VQDPlayerItemTrack(nowPlaying->item()) : nullptr;
    // An earlier lookup is dropped before the checks below, so it cannot later replace what this
    // change settles on, even when the track is already shown.
    if (lookingUp_) lookingUp_->stop();
    lookingUp_.reset();
    if (!track) {
        showContainer(nullptr);
        return;
    }
    if (const auto& shown = lyricsView_->container(); shown && shown->item() == track) return;
    auto container = VQDMediaContainer::initWithItem(track);
    container->setSecureAPIHost(VQServerHosts::apiHost());
    lookingUp_ = container;
    std::weak_ptr<VQPlayLyricsPrinter> weak = shared_from_this();
    container->runWithLookupCompletionBlock(true, [weak, container] {
        auto self = weak.lock();
        // A completion counts only while its container is still the one being looked up; a later
        // track change makes it stale.
        if (!self || self->lookingUp_ != container) return;
        self->lookingUp_.reset();
        self->showContainer(container);
    });
}

void VQPlayLyricsPrinter::showContainer(const std::shared_ptr<VQDMediaContainer>& container) {
    printedLine_ = -1;
    lyricsShown_ = false;
    lyricsView_->setContainer(container);
    followAligner();
}

void VQPlayLyricsPrinter::lyricsTypeChanged(VQULyricsView& view) {
    followAligner();
    const auto type = view.lyricsType();
    if (type == VQULyricsView::LyricsTypeVersefall) lyricsShown_ = true;
    // Plain lyrics while the track plays: the view chooses again as playback starts, and a track
    // whose lines were followed shows them plainly once it stops.
    const auto& player = VQDPlayerCoordinator::sharedInstance()->activePlayer();
    if (type != VQULyricsView::LyricsTypeStatic || lyricsShown_ || !player || player->state() != VQDAudioPlayerStatePlaying)
        return;
    lyricsShown_ = true;
    for (const auto& line : view.lines()) out_ << platform::terminalText(line) << '\n';
    out_.flush();
}

void VQPlayLyricsPrinter::followAligner() {
    const auto& aligner = lyricsView_->lyricsAligner();
    // The same aligner is reached from both a new container and a type change, so this keeps the
    // printer from being added as its listener twice.
    if (!aligner || aligner == followed_.lock()) return;
    followed_ = aligner;
    aligner->addListener(shared_from_this());
}

void VQPlayLyricsPrinter::lyricsAlignerAlignmentTimeDidChange(VQDPeravoLyricsAligner& aligner, double seconds) {
    mainSequence_.checkCalledOnValidSequence();
    // Earlier aligners are not unsubscribed; their reports are dropped here.
    if (&aligner != lyricsView_->lyricsAligner().get()) return;
    const long line = lyricsView_->lineForTime(seconds);
    const auto& lines = lyricsView_->lines();
    if (line < 0 || line == printedLine_ || line >= static_cast<long>(lines.size())) return;
    printedLine_ = line;
    out_ << platform::terminalText(lines[static_cast<std::size_t>(line)]) << std::endl;
}
