#include "Classes/cardkinds/lists/VQUTopSongListPresenter.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/cardkinds/lists/VQUListCardController.h"
#include "Classes/cardkinds/lists/VQUTrackRowUpdate.h"
#include "Classes/ui/VQUCalloutTutorial.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUOverlayTutorialMessageViewWithArrow.h"
#include "Classes/ui/VQUTextUnits.h"
#include "Classes/ui/VQUWindowViewControllerOverlay.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"

namespace {
VQUTopSongListPresenter::LifetimeValueSource& lifetimeValueSource() {
    static auto* source = new VQUTopSongListPresenter::LifetimeValueSource;
    return *source;
}
[[maybe_unused]] const bool kTopSongListPresenterReset = platform::ResetRegistry::add(&VQUTopSongListPresenter::resetForTesting);

constexpr int kLifetimeValueTypeStore = 1;
constexpr int kLifetimeValueActionTap = 0;
constexpr double kTutorialSeconds = 3;

// The tip's view on the window controller: it keeps the overlay's items and lets every touch
// through to the page (the tip goes by itself).
class SwitcherTutorialController : public platform::ViewController {
public:
    explicit SwitcherTutorialController(std::shared_ptr<VQUWindowViewControllerOverlay> overlay) : overlay_(std::move(overlay)) {}
    void loadView() override {
        ViewController::loadView();
        view()->setUserInteractionEnabled(false);
        for (const auto& item : overlay_->overlayItems()) view()->addSubview(item->overlayItemView());
    }
    const std::shared_ptr<VQUWindowViewControllerOverlay>& overlay() const { return overlay_; }

private:
    std::shared_ptr<VQUWindowViewControllerOverlay> overlay_;
};
} // namespace

VQUTopSongListPresenter::VQUTopSongListPresenter(std::weak_ptr<VQUListCardController> parent, bool smallPreviewIcon)
    : VQUListCardPresenter(std::move(parent)), smallPreviewIcon_(smallPreviewIcon) {}

VQUTopSongListPresenter::~VQUTopSongListPresenter() {
    if (removalTimer_) removalTimer_->cancel();
}

void VQUTopSongListPresenter::setLifetimeValueSource(LifetimeValueSource source) { lifetimeValueSource() = std::move(source); }

void VQUTopSongListPresenter::resetForTesting() { lifetimeValueSource() = nullptr; }

const VQUCardRowClass* VQUTopSongListPresenter::rowClassForItem(const std::shared_ptr<PeravoItem>& item) {
    if (dynamic_cast<const PeravoTrack*>(item.get())) return rowClassNamed(kTrackRowClassName);
    return VQUListCardPresenter::rowClassForItem(item);
}

double VQUTopSongListPresenter::rowHeightForItem(const std::shared_ptr<PeravoItem>& item) {
    if (dynamic_cast<const PeravoTrack*>(item.get())) {
        if (!rowClassNamed(kTrackRowClassName)) return 0;
        return smallPreviewIcon_ ? 60.0 : 77.0;
    }
    return VQUListCardPresenter::rowHeightForItem(item);
}

void VQUTopSongListPresenter::prepareRowWithItem(const std::shared_ptr<PeravoItem>& item, VQUCardRow& row, long section,
                                                 long rowIndex) {
    auto track = std::dynamic_pointer_cast<PeravoTrack>(item);
    if (!track) return VQUListCardPresenter::prepareRowWithItem(item, row, section, rowIndex);
    auto parent = parentCardController();
    VQUTrackRowUpdate update;
    update.track = track;
    update.index = rowIndex;
    update.completePlaylist = completePlaylist();
    update.playlistName = playlistName();
    update.style = smallPreviewIcon_ ? 3 : 2;
    update.showBuy = showBuyButton();
    update.controller = parent ? parent->presentingViewController() : nullptr;
    update.delegate = weak_from_this();
    update.cardName = parent ? parent->logGAEventCardName() : std::nullopt;
    (void)VQUTrackRowUpdate::apply(row, update);
}

void VQUTopSongListPresenter::willDisplayBuyButtonOfTrack(const std::shared_ptr<PeravoTrack>& track, long rowIndex) {
    auto parent = parentCardController();
    if (!parent || !track) return;
    parent->logInternalRowItemDisplayWithType(std::string("buy"), track->itemId(), rowIndex,
                                              platform::Dictionary{{"buyStoreName", platform::Value("iTunes")}});
}

void VQUTopSongListPresenter::tappedBuyButtonOfTrack(const std::shared_ptr<PeravoTrack>&, long rowIndex) {
    auto parent = parentCardController();
    if (!parent) return;
    platform::Dictionary extra{{"buyStoreName", platform::Value("iTunes")}};
    if (const auto& source = lifetimeValueSource())
        if (auto value = source(kLifetimeValueTypeStore, "itunes", kLifetimeValueActionTap))
            extra["value"] = platform::Value(*value);
    parent->logInternalRowItemTapWithType(std::string("buy"), std::nullopt, rowIndex, extra);
}

void VQUTopSongListPresenter::didDisplayPlayerSelectionPopupButton(const std::shared_ptr<platform::View>& button, VQUCardRow& row,
                                                                   long rowIndex) {
    auto parent = parentCardController();
    auto windowController = VQUIAssistant::assistant()->appWideWindowViewController();
    if (!parent || !button || !windowController || switcherOverlayTutorial_) return;
    auto page = parent->presentingViewController();
    auto navigation = parent->navigationController();
    if (!page || !navigation || navigation->visibleViewController() != page) return;
    if (VQUCalloutTutorial::playerTutorialShowing()) return;
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    if (defaults.boolForKey(kSwitcherTutorialShownKey)) return;
    // Recorded before anything shows, so a failure to show never shows it twice.
    defaults.setBool(true, kSwitcherTutorialShownKey);
    (void)defaults.synchronize();

    auto windowView = windowController->windowView();
    if (!windowView) return;
    platform::Point target{button->bounds().midX(), button->bounds().midY() + 22};
    target = windowView->convertPointFromView(button->convertPointToView(target, nullptr), nullptr);
    auto message = VQUOverlayTutorialMessageViewWithArrow::create(windowView->bounds());
    message->setArrowDirection(VQUOverlayTutorialMessageViewWithArrow::Up);
    message->setArrowLength(25);
    message->setArrowPointsTo(target);
    message->setArrowMessageBoxAlignment(VQUOverlayTutorialMessageViewWithArrow::AlignCentre);
    message->applyTutorialLook();
    message->messageText()->setText(vqu_upper(VQULocalizedString::playerSelectionPopupButtonTutorialText()));
    auto item = VQUOverlayItem::itemWithView(message);
    item->setPassthroughTouches(true);
    auto overlay = std::make_shared<VQUWindowViewControllerOverlay>(std::vector<std::shared_ptr<VQUOverlayItem>>{item},
                                                                    std::weak_ptr<VQUWindowViewControllerOverlayDelegate>{}, 2);
    switcherOverlayTutorial_ = std::make_shared<SwitcherTutorialController>(std::move(overlay));
    windowController->presentOverlay(switcherOverlayTutorial_, true, std::string(kSwitcherTutorialShownKey), nullptr);
    removeTutorialInThreeSeconds();
    if (row.className() == std::string(kTrackRowClassName))
        parent->logInternalRowItemDisplayWithType(std::string("switchStreamingTutorial"), std::nullopt, rowIndex);
}

void VQUTopSongListPresenter::removeTutorialInThreeSeconds() {
    if (removalTimer_) removalTimer_->cancel();
    std::weak_ptr<VQUTopSongListPresenter> weak = weak_from_this();
    removalTimer_ = platform::RunLoop::main().schedule(kTutorialSeconds, [weak] {
        if (auto self = weak.lock()) self->removeSwitchStreamingServiceOverlay();
    });
}

void VQUTopSongListPresenter::removeSwitchStreamingServiceOverlay() {
    auto shown = switcherOverlayTutorial_;
    auto windowController = VQUIAssistant::assistant()->appWideWindowViewController();
    if (!shown || !windowController) return;
    std::weak_ptr<VQUTopSongListPresenter> weak = weak_from_this();
    windowController->dismissOverlay(shown, true, [weak, shown] {
        if (auto self = weak.lock(); self && self->switcherOverlayTutorial_ == shown) self->switcherOverlayTutorial_.reset();
    });
}
