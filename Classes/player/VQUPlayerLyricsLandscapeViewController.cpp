/*
 * Shows the now-playing item's lyrics in landscape, or closes the landscape player when there are
 * none to wait for. Loading the view hands the item to the lyrics view, and appearing then decides
 * between showing and dismissing. Showing also puts up a small tag for the type of lyrics, which a
 * timer takes down again.
 */
#include "Classes/player/VQUPlayerLyricsLandscapeViewController.h"

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/Model/VQDPeravoLyricsAligner.h"
#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUTagPlacement.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "platform/ui/Image.h"

#include <unicode/unistr.h>

#include <algorithm>

namespace {

// ICU maps case across the whole of Unicode, so translated titles with accented or non-Latin
// letters come out right where a bytewise toupper would not.
std::string upperCased(const std::string& text) {
    std::string out;
    icu::UnicodeString::fromUTF8(text).toUpper().toUTF8String(out);
    return out;
}

} // namespace

VQUPlayerLyricsLandscapeViewController::VQUPlayerLyricsLandscapeViewController()
    : lyricsView_(VQULyricsView::create({})), versefallTag_(std::make_shared<platform::ImageView>()) {
    lyricsView_->setOrientation(VQULyricsView::OrientationLandscape);
    // Stays hidden until showLyricsOrDismiss() finds something to show.
    lyricsView_->setHidden(true);
}

VQUPlayerLyricsLandscapeViewController::~VQUPlayerLyricsLandscapeViewController() {
    // The member is a weak pointer, so lock() gives nothing once the run loop has let the timer
    // go.
    if (auto timer = lyricsTagTimer_.lock()) timer->cancel();
}

void VQUPlayerLyricsLandscapeViewController::viewDidLoad() {
    VQUPlayerLandscapeViewController::viewDidLoad();
    lyricsView_->setDelegate(std::static_pointer_cast<VQUPlayerLyricsLandscapeViewController>(shared_from_this()));
    view()->addSubview(lyricsView_);
    versefallTag_->setImage(platform::Image::imageNamed("ic_versefall_tag"));
    versefallTag_->setHidden(true);
    lyricsView_->addSubview(versefallTag_);
    // Only a non-null PeravoItem gives the lyrics view a container; for other kinds of item it
    // stays without one.
    if (auto item = VQDPlayerCoordinator::sharedInstance()->nowPlayingItem())
        if (auto peravo = std::get_if<std::shared_ptr<PeravoItem>>(&item->item()); peravo && *peravo)
            lyricsView_->setContainer(VQDMediaContainer::initWithItem(*peravo));
}

void VQUPlayerLyricsLandscapeViewController::viewWillAppear(bool animated) {
    VQUPlayerLandscapeViewController::viewWillAppear(animated);
    showLyricsOrDismiss();
}

// Must run after viewDidLoad() has set the container, since the lyrics type and aligner are read
// from the lyrics view.
void VQUPlayerLyricsLandscapeViewController::showLyricsOrDismiss() {
    mainSequence_.checkCalledOnValidSequence();
    const auto& aligner = lyricsView_->lyricsAligner();
    const auto state = aligner ? aligner->alignmentState() : 0;
    // Without lyrics yet, an aligner still idle or aligned may bring them: the empty view waits.
    if (lyricsView_->lyricsType() != VQULyricsView::LyricsTypeNone || state == VQDPeravoLyricsAligner::kAlignmentUnknown ||
        state == VQDPeravoLyricsAligner::kAlignmentAligned) {
        lyricsView_->setHidden(false);
        updateLyricsTag();
        return;
    }
    dismissLandscapePlayer();
}

// Clears both tags first, so a change of lyrics type cannot leave the old one beside the new.
// Versefall lyrics get the image badge, static ones a text tag in the top right corner, and other
// types none. The timer restarts in each case.
void VQUPlayerLyricsLandscapeViewController::updateLyricsTag() {
    setTagPlacement(*lyricsView_, nullptr);
    versefallTag_->setHidden(true);
    switch (lyricsView_->lyricsType()) {
    case VQULyricsView::LyricsTypeVersefall: versefallTag_->setHidden(false); break;
    case VQULyricsView::LyricsTypeStatic: {
        // The spaces around the title are part of the tag's text and give it room at the sides.
        auto tag = std::make_shared<VQUTagPlacement>(
            upperCased(" " + VQULocalizedString::localizedStringForKey("lyricsRowLyricsTitle") + " "),
            appearanceColorCache()->colorWithRGBAHex("333333"), VQUIAppearanceFontColorClass::font(6, 7),
            vqf_colorFromHexString("#bababa"));
        tag->setCorner(VQUTagPlacement::TopRight);
        tag->setInsets({3, 0, 0, 0});
        setTagPlacement(*lyricsView_, tag);
        break;
    }
    default: break;
    }
    restartLyricsTagTimer();
}

// Cancels the earlier timer so that a new tag gets its full time. The run loop keeps the timer
// alive, as lyricsTagTimer_ holds it weakly.
void VQUPlayerLyricsLandscapeViewController::restartLyricsTagTimer() {
    if (auto timer = lyricsTagTimer_.lock()) timer->cancel();
    std::weak_ptr<VQUPlayerLyricsLandscapeViewController> weak =
        std::static_pointer_cast<VQUPlayerLyricsLandscapeViewController>(shared_from_this());
    lyricsTagTimer_ = platform::RunLoop::main().schedule(kLyricsTagDuration, [weak] {
        if (auto self = weak.lock()) self->hideLyricsTag();
    });
}

// Takes down both kinds of tag without asking which is up. Cancelling first makes it fit to call
// before the timer is due.
void VQUPlayerLyricsLandscapeViewController::hideLyricsTag() {
    if (auto timer = lyricsTagTimer_.lock()) timer->cancel();
    lyricsTagTimer_.reset();
    versefallTag_->setHidden(true);
    setTagPlacement(*lyricsView_, nullptr);
}

void VQUPlayerLyricsLandscapeViewController::viewWillLayoutSubviews() {
    VQUPlayerLandscapeViewController::viewWillLayoutSubviews();
    // The badge takes the lyrics view's width from before this pass.
    const auto badge = versefallTag_->image() ? versefallTag_->image()->size() : platform::Size{};
    // Set against the right edge: the x position is the lyrics view's width less the badge's, so a
    // 60-point badge in a 700-point view starts at 640. Without an image the frame has no size.
    versefallTag_->setFrame({lyricsView_->bounds().width() - badge.width, kVersefallTagTop, badge.width, badge.height});
    // Below the title block and collapse button that the pause overlay draws at the top.
    const auto bounds = view()->bounds();
    // The height is held at zero or more, for a view shorter than kLyricsTop.
    lyricsView_->setFrame({bounds.x(), bounds.y() + kLyricsTop, bounds.width(), std::max(0.0, bounds.height() - kLyricsTop)});
}
