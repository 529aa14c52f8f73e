/*
 * Shows a track's lyrics under one of two tags, or a lookup text when there are no lyrics. What
 * shows follows the type reported by lyricsView_, together with the availability flag and the
 * active music service. A new container, a changed flag or a callback from the lyrics view leads
 * to updateViews, which sets the hidden states and asks for layout; layoutSubviews then places the
 * views and rules. The delegate is told separately, through tellTypeIfChanged. setUp has to run
 * before the setters, because they use the subviews without checking them.
 */
#include "Classes/cardkinds/pages/VQUVersefallCardRow.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/cardkinds/item/VQUItemCardHooks.h"
#include "Classes/cardkinds/lists/VQUListCardPresenter.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "platform/ui/Image.h"

using platform::Rect;

namespace {
constexpr double kDottedLineGap = 6;
constexpr long kServiceMusicStreaming = 1;
constexpr long kServiceSystemMusicSubscription = 2;
} // namespace

// kClassName is the interface's kRowClassName, so the row is registered under the name that the
// interface publishes.
void VQUVersefallCardRow::install() { VQUListCardPresenter::registerRowClass(kClassName, &cardRowClass<VQUVersefallCardRow>()); }

void VQUVersefallCardRow::setUp() {
    VQUCardRow::setUp();
    const Rect b = bounds();
    lyricsView_ = VQULyricsView::create(b);
    LyricLineConfiguration configuration;
    configuration.nonversefallTextFontPortrait = VQUIAppearanceFontColorClass::font(0, 0);
    configuration.versefallTextFontPortrait = VQUIAppearanceFontColorClass::font(7, 0);
    configuration.nonVersefallTextColor = VQUIAppearanceFactory::cardSystemColorVersefallNormal();
    configuration.versefallTextColor = VQUIAppearanceFontColorClass::color(15);
    configuration.versefallTextBackgroundColor = VQUIAppearanceFontColorClass::color(4);
    configuration.staticLyricTextFontPortrait = VQUIAppearanceFontColorClass::font(0, 0);
    configuration.staticLyricsTextColor = VQUIAppearanceFactory::cardSystemColorStaticLyrics();
    configuration.versefallTextHighlightPadding = 3.0;
    configuration.lyricsTextAlignment = platform::TextAlignment::Center;
    lyricsView_->setLyricLineConfiguration(std::move(configuration));
    lyricsView_->setShowArtworkAtBottom(false);
    lyricsView_->setShowsVerticalScrollIndicator(false);
    lyricsView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    // shared_from_this needs a row already owned by a shared_ptr, so this set-up can't be moved
    // into the constructor.
    lyricsView_->setDelegate(std::static_pointer_cast<VQUVersefallCardRow>(shared_from_this()));
    addSubview(lyricsView_);
    lyricsView_->setUserInteractionEnabled(false);

    versefallImageView_ = std::make_shared<platform::ImageView>(platform::Image::imageNamed("versefallTag"));
    addSubview(versefallImageView_);
    // Both tags start hidden; updateViews later shows the one that applies.
    versefallImageView_->setHidden(true);
    staticLyricsImageView_ = std::make_shared<platform::ImageView>(platform::Image::imageNamed("staticLyricsTag"));
    addSubview(staticLyricsImageView_);
    staticLyricsImageView_->setHidden(true);

    dottedLineLeftContainer_ = std::make_shared<platform::View>();
    dottedLineRightContainer_ = std::make_shared<platform::View>();
    addSubview(dottedLineLeftContainer_);
    addSubview(dottedLineRightContainer_);

    lyricsSearchLabel_ = std::make_shared<platform::Label>(b);
    lyricsSearchLabel_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    lyricsSearchLabel_->setFont(VQUIAppearanceFontColorClass::font(2, 7));
    lyricsSearchLabel_->setTextColor(VQUIAppearanceFactory::cardSystemColorStaticLyrics());
    lyricsSearchLabel_->setTextAlignment(platform::TextAlignment::Center);
    lyricsSearchLabel_->setHidden(true);
    lyricsSearchLabel_->setLineBreakMode(platform::LineBreakMode::ByTruncatingTail);
    lyricsSearchLabel_->setNumberOfLines(0);
    addSubview(lyricsSearchLabel_);
}

void VQUVersefallCardRow::setMediaContainer(const std::shared_ptr<VQDMediaContainer>& container) {
    mediaContainer_ = container;
    // The view gets the container before the two calls below, since both read the lyrics type back
    // from it. If the view already reported a new type during this call, tellTypeIfChanged finds
    // it recorded and doesn't tell the delegate twice.
    lyricsView_->setContainer(container);
    updateViews();
    tellTypeIfChanged();
}

void VQUVersefallCardRow::setLyricsLookupLink(const std::shared_ptr<PeravoExternalLink>& link) {
    // Links are compared by pointer, so setting the same object again doesn't pick up a title
    // changed in place. Whether the label shows is left to updateViews.
    if (link == lyricsLookupLink_) return;
    lyricsLookupLink_ = link;
    lyricsSearchLabel_->setText(link ? link->title().value_or(std::string()) : std::string());
}

void VQUVersefallCardRow::setIsVersefallAvailable(bool available) {
    if (available == isVersefallAvailable_) return;
    isVersefallAvailable_ = available;
    // The flag can swap the tags but doesn't alter lyricsType, so the delegate isn't told.
    updateViews();
}

long VQUVersefallCardRow::lyricsType() const { return lyricsView_->lyricsType(); }

bool VQUVersefallCardRow::isShowingOMRVersefall() const { return lyricsView_->isShowingOMRVersefall(); }

void VQUVersefallCardRow::lyricsTypeChanged(VQULyricsView&) {
    updateViews();
    tellTypeIfChanged();
}

// The view reports every new set of lines; the card hears only a change of kind.
void VQUVersefallCardRow::tellTypeIfChanged() {
    const long type = lyricsType();
    // toldType_ starts at 0, so a first type of 0 is not reported.
    if (type == toldType_) return;
    // Recorded before the call, so a delegate that leads back here finds no change and the calls
    // don't repeat. It is also recorded when there is no delegate, so one attached later isn't
    // told of the type already present.
    toldType_ = type;
    if (auto d = delegate_.lock()) d->lyricsTypeChanged(*this);
}

bool VQUVersefallCardRow::showVersefallImageView() const {
    // Lyrics of the Versefall type get the tag whatever the flag or service says. Other lyrics get
    // it only when the flag is set and the active service is one of the two constants.
    if (lyricsType() == LyricsTypeVersefall) return true;
    if (!isVersefallAvailable_) return false;
    const auto& activeServiceType = VQUItemCardHooks::current().activeServiceType;
    // Without a hook the service counts as 0, which matches neither constant, so the answer is
    // false.
    const long service = activeServiceType ? static_cast<long>(activeServiceType()) : 0;
    return service == kServiceSystemMusicSubscription || service == kServiceMusicStreaming;
}

void VQUVersefallCardRow::updateViews() {
    ++updateCount_;
    // Without lyrics only the search label is shown out of these four views. With lyrics, the
    // lyrics view and exactly one tag are shown.
    const bool none = lyricsType() == LyricsTypeNone;
    const bool versefall = !none && showVersefallImageView();
    lyricsView_->setHidden(none);
    lyricsSearchLabel_->setHidden(!none);
    versefallImageView_->setHidden(none || !versefall);
    staticLyricsImageView_->setHidden(none || versefall);
    // Layout leaves the dotted rules alone while there are no lyrics, so they need a new pass once
    // lyrics arrive.
    setNeedsLayout();
}

void VQUVersefallCardRow::layoutSubviews() {
    VQUCardRow::layoutSubviews();
    const double w = bounds().width(), h = bounds().height();
    // In a row of 320 by 200 the lyrics get {12, 25, 296, 166}, which leaves 25 above for the tag
    // and 9 below. The search label gets {12, 6, 296, 188}.
    lyricsView_->setFrame({12, 25, w - 24, h - 34});
    lyricsSearchLabel_->setFrame({12, 6, w - 24, h - 12});
    const auto tagSize = [](const platform::ImageView& view) {
        const auto& image = view.image();
        // A tag without an image gets a zero size, so the arithmetic below still works.
        return image ? image->size() : platform::Size{};
    };
    const platform::Size versefallSize = tagSize(*versefallImageView_);
    const Rect tag{(w - versefallSize.width) / 2, 0, versefallSize.width, versefallSize.height};
    versefallImageView_->setFrame(tag);
    const platform::Size staticSize = tagSize(*staticLyricsImageView_);
    staticLyricsImageView_->setFrame({(w - staticSize.width) / 2, tag.y(), staticSize.width, staticSize.height});
    // Without lyrics the rules keep their last frames.
    if (lyricsType() == LyricsTypeNone) return;
    // The rules are measured from the Versefall tag's frame, whichever tag is showing. With w =
    // 320 and a tag of 80 by 20, the tag starts at 120 and each rule is 120 - 6 = 114 wide: the
    // left one spans 0 to 114, the right one 206 to 320, both at y = 10.
    const double ruleWidth = (w - tag.width()) / 2 - kDottedLineGap;
    const double ruleY = tag.y() + tag.height() / 2;
    const auto dots = platform::Color::colorWithPatternImage(platform::Image::imageNamed("dotPattern"));
    dottedLineLeftContainer_->setFrame({0, ruleY, ruleWidth, 1});
    dottedLineRightContainer_->setFrame({tag.x() + tag.width() + kDottedLineGap, ruleY, ruleWidth, 1});
    dottedLineLeftContainer_->setBackgroundColor(dots);
    dottedLineRightContainer_->setBackgroundColor(dots);
}
