/*
 * Builds and shows two coach marks over the floating player: an introduction, and a hint on
 * dismissing that a run of right switches brings up. Both get their overlay from
 * makeTutorialOverlay, which also loads tutorialConfiguation_; the overlay then calls back
 * addSubViews, which picks the content by whether calloutDismissTutorial_ is set. The
 * configuration and that pointer therefore have to be in place before show. Flags in the user
 * defaults keep each mark from coming back once shown.
 */
#include "Classes/playerscreens/mini/VQDPlayerUI.h"
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayer.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUTutorialCalloutRectangle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <sstream>

using platform::Label;
using platform::Rect;
using platform::Size;
using platform::View;

namespace {

platform::UserDefaults& tutorialDefaults() { return platform::UserDefaults::standardUserDefaults(); }

constexpr Size kUnboundedFit{1000, 1000};

std::shared_ptr<Label> tutorialLabel(std::string text, platform::FontPtr font, platform::ColorPtr color,
                                     platform::TextAlignment alignment = platform::TextAlignment::Left, int lines = 1) {
    auto label = std::make_shared<Label>();
    label->setText(std::move(text));
    label->setFont(std::move(font));
    label->setTextColor(std::move(color));
    label->setTextAlignment(alignment);
    label->setNumberOfLines(lines);
    return label;
}

// The widths the first two words of a label's text need in its font (later words do not count);
// the pair is (widest, narrowest).
std::pair<double, double> wordWidths(const Label& label) {
    std::istringstream words(label.text());
    std::vector<double> widths;
    Label measure;
    measure.setFont(label.font());
    for (std::string word; widths.size() < 2 && words >> word;) {
        measure.setText(word);
        widths.push_back(measure.sizeThatFits(kUnboundedFit).width);
    }
    // Text without words ends here, because minmax_element on an empty range gives iterators that
    // must not be dereferenced. A single word makes both widths equal.
    if (widths.empty()) return {0, 0};
    const auto [narrowest, widest] = std::minmax_element(widths.begin(), widths.end());
    return {*widest, *narrowest};
}

void setY(View& view, double y) {
    auto frame = view.frame();
    frame.origin.y = y;
    view.setFrame(frame);
}

} // namespace

void VQDPlayerUIFloatyPlayer::resetDismissTutorialShownOnce() {
    tutorialDefaults().setBool(false, kDismissTutorialShownOnceDefaultsKey);
}

// Returns null only when there is no presenter or it has no view. The delegate may supply the
// configuration; a null answer falls back to the default one, so tutorialConfiguation_ is set
// whenever an overlay is returned.
std::shared_ptr<VQUCalloutTutorial> VQDPlayerUIFloatyPlayer::makeTutorialOverlay() {
    auto presenter = vcForFullScreenPlayerVCPresentation();
    auto host = presenter ? presenter->view() : nullptr;
    if (!host) return nullptr;
    auto delegate = floatyPlayerConfigurationDelegate();
    tutorialConfiguation_ = delegate ? delegate->tutorialConfiguration(*this) : nullptr;
    if (!tutorialConfiguation_) tutorialConfiguation_ = VQDPlayerUI::makeFloatyPlayerTutorialConfiguration();
    auto around = superview();
    // The callout lives in the host's coordinates while frame() is in the superview's, so it is
    // converted; without a superview it is used as it stands.
    auto rectangle =
        std::make_shared<VQUTutorialCalloutRectangle>(around ? host->convertRectFromView(frame(), around.get()) : frame());
    rectangle->setStrokeColor(tutorialConfiguation_->strokeColor);
    std::vector<std::shared_ptr<VQUTutorialCalloutShape>> callouts{rectangle};
    callouts.insert(callouts.end(), tutorialConfiguation_->additionalCallouts.begin(),
                    tutorialConfiguation_->additionalCallouts.end());
    auto overlay = VQUCalloutTutorial::create(std::move(callouts), host->frame());
    overlay->setDelegate(std::static_pointer_cast<VQDPlayerUIFloatyPlayer>(shared_from_this()));
    return overlay;
}

void VQDPlayerUIFloatyPlayer::showCalloutTutorial() {
    if (tutorialDefaults().boolForKey(kTutorialShownOnceDefaultsKey)) return;
    auto delegate = floatyPlayerConfigurationDelegate();
    if (!delegate || !delegate->shouldShowCalloutTutorial()) return;
    auto presenter = vcForFullScreenPlayerVCPresentation();
    // The same test as in makeTutorialOverlay, made early: it is what lets the new overlay be used
    // unchecked below, and it keeps the window's overlay from being dismissed for nothing.
    if (!presenter || !presenter->view()) return;
    // One coach mark at a time: the window's own overlay gives way.
    if (auto window = VQUIAssistant::sharedInstance()->appWideWindowViewController())
        if (auto top = window->topOverlay()) window->dismissOverlay(top, false, nullptr);
    calloutTutorial_ = makeTutorialOverlay();
    calloutTutorial_->show(presenter->view(), std::string(kTutorialShownOnceDefaultsKey), nullptr);
    tutorialDefaults().setBool(true, kTutorialShownOnceDefaultsKey);
}

void VQDPlayerUIFloatyPlayer::showDismissTutorial() {
    auto overlay = makeTutorialOverlay();
    if (!overlay) return;
    // Stored before showing: the overlay asks for its content while it shows.
    calloutDismissTutorial_ = overlay;
    overlay->show(vcForFullScreenPlayerVCPresentation()->view(), std::string(kDismissTutorialShownOnceDefaultsKey), nullptr);
    tutorialDefaults().setBool(true, kDismissTutorialShownOnceDefaultsKey);
}

// The count has no time limit: the fourth right switch in a row brings the hint however slowly
// the switches come. It is not reset at the hint, so after a reset of the hint's default only a
// left switch and four more right ones bring it back.
void VQDPlayerUIFloatyPlayer::countDismissalTry(PanDirection direction) {
    if (direction == PanDirection::left) {
        dismissalTryCount_ = 0;
        return;
    }
    if (direction != PanDirection::right || tutorialDefaults().boolForKey(kDismissTutorialShownOnceDefaultsKey)) return;
    // Equality, not a minimum, gives one attempt per run of right switches: the count moves past
    // the threshold afterwards, or stands still once the default is set.
    if (++dismissalTryCount_ == countToShowDismissTutorial) showDismissTutorial();
}

void VQDPlayerUIFloatyPlayer::dismissTutorialWithCompletionBlock(std::function<void()> completion) {
    mainSequence_.checkCalledOnValidSequence();
    // With no introduction on record the completion is not called.
    if (!calloutTutorial_) return;
    VQUCalloutTutorial::setPlayerTutorialShowing(false);
    std::weak_ptr<VQDPlayerUIFloatyPlayer> weak = std::static_pointer_cast<VQDPlayerUIFloatyPlayer>(shared_from_this());
    // The pointer is held until the dismissal ends, and the caller's completion runs even if the
    // player has gone by then.
    calloutTutorial_->dismiss([weak, completion = std::move(completion)] {
        if (auto self = weak.lock()) self->calloutTutorial_.reset();
        if (completion) completion();
    });
}

void VQDPlayerUIFloatyPlayer::dismissCoachMarksOverEmptyPlayer() {
    if (calloutTutorial_) dismissTutorialWithCompletionBlock(nullptr);
    // The pointer is not cleared on dismissal here, so the superview test tells whether the hint
    // is still on the screen.
    if (calloutDismissTutorial_ && calloutDismissTutorial_->superview()) calloutDismissTutorial_->dismiss(nullptr);
}

std::optional<std::vector<platform::ViewPtr>> VQDPlayerUIFloatyPlayer::addSubViews(VQUCalloutTutorial& overlay) {
    if (calloutDismissTutorial_)
        addDismissalContent(overlay);
    else
        addIntroductionContent(overlay);
    return std::vector<platform::ViewPtr>{};
}

// Lays out two layers, the texts and a square picture with its captions, both transparent at
// first. Their final height depends on where the player stands, so it is set in the delayed block,
// which also fades them in.
void VQDPlayerUIFloatyPlayer::addIntroductionContent(View& overlay) {
    const auto& config = *tutorialConfiguation_;
    const Rect screen = platform::Screen::bounds();
    auto texts = std::make_shared<View>(screen);
    auto picture = std::make_shared<View>(screen);
    const double textWidth = screen.width() - 1.5 * stockMargin;

    auto title = tutorialLabel(VQULocalizedString::playerTutorialTitle(), config.newFeatureFont, config.newFeatureColor);
    title->setFrame({stockMargin, statusBarHeight + 16, textWidth, title->sizeThatFits(kUnboundedFit).height});
    auto body = tutorialLabel(VQULocalizedString::playerTutorialDescription(), config.bodyFont, config.bodyColor,
                              platform::TextAlignment::Left, 0);
    body->setFrame({stockMargin, title->frame().maxY() + 8, textWidth, body->sizeThatFits({textWidth, 1e7}).height});
    auto cta = tutorialLabel(VQULocalizedString::playerTutorialButtonTitle(), config.ctaFont, config.ctaColor);
    cta->setFrame({stockMargin, body->frame().maxY() + 8, textWidth, cta->sizeThatFits(kUnboundedFit).height});
    for (const auto& label : {title, body, cta}) texts->addSubview(label);
    topLabel_ = cta;
    verticalOffset_ = cta->frame().maxY();

    double spread = 0;
    for (auto [label, key] : {std::pair{nextLabel_, VQULocalizedString::playerTutorialNextSongTitle()},
                              std::pair{previousLabel_, VQULocalizedString::playerTutorialPreviousSongTitle()}}) {
        label->setText(key);
        label->setFont(config.subtitleFont);
        label->setTextColor(config.subtitleColor);
        label->setNumberOfLines(2);
        label->setTextAlignment(platform::TextAlignment::Left);
        const auto [widest, narrowest] = wordWidths(*label);
        spread += widest - narrowest;
    }
    // The more the two words of a caption differ in width, the smaller the square: on a screen 375
    // wide with differences of 10 and 20, side is 375 - 44 - 3 * 30 = 241, unless minAssetSize is
    // larger.
    const double side = std::max(minAssetSize, screen.width() - 44 - 3 * spread);
    picture->setFrame({overlay.bounds().width() / 2 - side / 2, verticalOffset_ + spacing, side, side});
    // The next and previous captions are placed beside the image and can reach past the square, so
    // clipping would cut them off.
    picture->setClipsToBounds(false);

    auto expand = tutorialLabel(VQULocalizedString::playerTutorialExpandTitle(), config.subtitleFont, config.subtitleColor,
                                platform::TextAlignment::Center);
    const double labelHeight = expand->sizeThatFits(kUnboundedFit).height;
    expand->setFrame({0, 0, side, labelHeight});
    // Leaves room for a caption and a gap of 16 above and below. With side 241 and captions 20
    // high the image gets 241 - 40 - 32 = 169, and 20 + 16 + 169 + 16 + 20 fills the 241 exactly,
    // unless maxImageWidth is smaller.
    const double imageSide = std::min(maxImageWidth, side - 2 * labelHeight - 32);
    auto image = std::make_shared<platform::ImageView>(Rect{(side - imageSide) / 2, labelHeight + 16, imageSide, imageSide});
    image->setImage(platform::Image::imageNamed("ic_player_education_overlay_floaty"));
    auto collapse = tutorialLabel(VQULocalizedString::playerTutorialCollapseTitle(), config.subtitleFont, config.subtitleColor,
                                  platform::TextAlignment::Center);
    collapse->setFrame({0, image->frame().maxY() + 16, side, labelHeight});
    bottomLabel_ = collapse;
    const Rect art = image->frame();
    // Each caption is as wide as the wider of its first two words, so that a two-word caption can
    // break between the words over its two lines.
    const double nextWidth = wordWidths(*nextLabel_).first, previousWidth = wordWidths(*previousLabel_).first;
    nextLabel_->setFrame({art.minX() - 16 - nextWidth, art.y(), nextWidth, art.height()});
    previousLabel_->setFrame({art.maxX() + 16, art.y(), previousWidth, art.height()});
    for (platform::ViewPtr view : {platform::ViewPtr(expand), platform::ViewPtr(image), platform::ViewPtr(collapse),
                                   platform::ViewPtr(nextLabel_), platform::ViewPtr(previousLabel_)})
        picture->addSubview(view);

    texts->setAlpha(0);
    picture->setAlpha(0);
    overlay.addSubview(texts);
    overlay.addSubview(picture);

    std::weak_ptr<VQDPlayerUIFloatyPlayer> weak = std::static_pointer_cast<VQDPlayerUIFloatyPlayer>(shared_from_this());
    std::weak_ptr<View> weakOverlay = overlay.shared_from_this();
    (void)platform::DispatchQueue::main()->after(kTutorialContentDelay, [weak, weakOverlay, texts, picture] {
        auto self = weak.lock();
        auto shownIn = weakOverlay.lock();
        if (!self || !shownIn) return;
        const Rect player = self->frame();
        // The player reaches up into the picture and begins left of its right edge. The texts then
        // shift left, so that labels placed at stockMargin stand at overlapMargin.
        if (player.y() < picture->frame().maxY() && player.x() < picture->frame().maxX()) {
            auto moved = texts->frame();
            moved.origin.x -= stockMargin - overlapMargin;
            moved.origin.y = shownIn->frame().y();
            texts->setFrame(moved);
        }
        View::animateWithDuration(0.2, [texts, picture] {
            texts->setAlpha(1);
            picture->setAlpha(1);
        });
        // The free height above the player, in three equal gaps.
        const double gap = (player.y() - self->topLabel_->frame().maxY() - self->bottomLabel_->frame().maxY()) / 3;
        // Both maxY values are measured within their own layer. With the player at 600, texts
        // ending at 200 and a picture ending at 241, the gap is 159 / 3 = 53: texts go to 53 and
        // the picture to 306, so it ends at 547, again 53 above the player.
        setY(*texts, gap);
        setY(*picture, gap + self->topLabel_->frame().maxY() + gap);
    });
}

// Places the hint around the player, in the coordinates of frame(): the title ends 16 above its
// top edge, the description starts level with that edge at the left, measured for a width of 150,
// and the arrow ends at the player's bottom edge.
void VQDPlayerUIFloatyPlayer::addDismissalContent(View& overlay) {
    const auto& config = *tutorialConfiguation_;
    const Rect player = frame();
    auto title = tutorialLabel(VQULocalizedString::playerTutorialDismissTitle(), config.newFeatureFont, config.newFeatureColor);
    const Size titleSize = title->sizeThatFits(kUnboundedFit);
    title->setFrame({8, player.y() - 16 - titleSize.height, titleSize.width, titleSize.height});
    auto description = tutorialLabel(VQULocalizedString::playerTutorialDismissDescription(), config.subtitleFont,
                                     config.newFeatureColor, platform::TextAlignment::Left, 2);
    description->setFrame({{8, player.y()}, description->sizeThatFits({150, 1000})});
    auto arrow = std::make_shared<platform::ImageView>(platform::Image::imageNamed("ic_long_arrow_head_bottom"));
    const double hostWidth = superview() ? superview()->bounds().width() : platform::Screen::bounds().width();
    const Size arrowSize = arrow->frame().size;
    // Centres the arrow in the width the player leaves free, taking the player to stand at the
    // right edge: with a host of 400, a player of 200 and an arrow of 40, x is 80.
    arrow->setFrame({(hostWidth - player.width() - arrowSize.width) / 2, player.maxY() - arrowSize.height, arrowSize.width,
                     arrowSize.height});
    for (platform::ViewPtr view : {platform::ViewPtr(title), platform::ViewPtr(description), platform::ViewPtr(arrow)})
        overlay.addSubview(view);
}
