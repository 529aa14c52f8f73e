/*
 * Shows an ad as a card: one row for the ad view and, when the ad's JSON has text for it, a second
 * row below. make sets up the ad source with its load deferred, and cardWillAppear sends that load
 * once the card is shown. The source's callbacks then update adFailed_, didLoadOnce_ and jsonDict_
 * through reconfigure, and the table methods read these to decide sections, rows and sponsor.
 * stopCard and the destructor both take the ad down.
 */
#include "Classes/ads/VQUAdViewCardController.h"

#include "Classes/ads/VQFAdViewCardContentDataSource.h"
#include "Classes/ads/VQUAdViewCardRow.h"
#include "Classes/cards/VQFCardContentDataSourceRegistry.h"
#include "Classes/cards/VQUCardAppearanceDescriptor.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardSponsorshipConfiguration.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUFeedContentTitleTextCardRow.h"
#include "Classes/ui/VQUIAppearanceFactory.h"

using namespace platform;

VQUAdViewCardController::VQUAdViewCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUCardController(std::move(content)) {}

VQUAdViewCardController::~VQUAdViewCardController() { setdownAd(); }

std::shared_ptr<VQUAdViewCardController> VQUAdViewCardController::make(std::shared_ptr<VQFCardContentDataSource> content) {
    // Setup is kept out of the constructor because it calls shared_from_this, which needs an
    // owning shared_ptr.
    auto card = std::make_shared<VQUAdViewCardController>(std::move(content));
    card->setupAdWithDeferredLoad(true);
    return card;
}

void VQUAdViewCardController::install() {
    VQFCardContentDataSourceRegistry::registerClass(VQFAdViewCardContentDataSource::kClassName,
                                                    [] { return std::make_shared<VQFAdViewCardContentDataSource>(); });
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            // Content of another type gives no card, as zone, ad number and size come from the ad
            // content alone.
            if (!std::dynamic_pointer_cast<VQFAdViewCardContentDataSource>(content)) return nullptr;
            return make(content);
        });
}

std::shared_ptr<VQFAdViewCardContentDataSource> VQUAdViewCardController::adContent() const {
    return std::dynamic_pointer_cast<VQFAdViewCardContentDataSource>(contentDataSource());
}

void VQUAdViewCardController::setupAdWithDeferredLoad(bool deferred) {
    auto content = adContent();
    if (!content) return;
    adSource_ = VQLAdSource::initWithOwningViewController(presentingViewController());
    adSource_->setDelegate(std::dynamic_pointer_cast<VQLAdSourceDelegate>(shared_from_this()));
    adSource_->setUseDeferredLoad(deferred);
    adSource_->setZone(content->zone());
    VQLAdSource::Targets targets = {{"ad_number", Value(static_cast<long long>(content->adNumber()))},
                                    {"mode", Value(content->adSize().value_or(""))}};
    // An extra parameter with a known key replaces the value in place and others are appended:
    // extras mode=x and k=v give ad_number, mode=x, k=v.
    for (const auto& [key, value] : content->adsExtraParams()) {
        // An init-capture: the fuzz build's clang 14 cannot capture a structured binding by name.
        auto same = std::find_if(targets.begin(), targets.end(), [&key = key](const auto& pair) { return pair.first == key; });
        if (same != targets.end())
            same->second = value;
        else
            targets.emplace_back(key, value);
    }
    adSource_->setTargets(std::move(targets));
    adSource_->setUp();
    // Exactly "banner" gives 320 x 50, and a name ending in "tile", such as "bigtile", gives 300 x
    // 250. Any other size leaves adView_ null, and the ad row then has height 0.
    const std::string size = content->adSize().value_or("");
    if (size == "banner")
        adView_ = adSource_->adViewForType(VQLAdSpec::Banner, {320, 50});
    else if (size.ends_with("tile"))
        adView_ = adSource_->adViewForType(VQLAdSpec::Tile, {300, 250});
    // The row height is computed from the view's bounds, so the view must not stretch with its row
    // or the height would feed back into itself.
    if (adView_) adView_->setAutoresizingMask(AutoresizingNone);
}

bool VQUAdViewCardController::isBusy() const {
    return adSource_ && (adSource_->isLoadingType(VQLAdSpec::Banner) || adSource_->isLoadingType(VQLAdSpec::Tile));
}

void VQUAdViewCardController::setdownAd() {
    if (adView_) adView_->removeFromSuperview();
    adView_.reset();
    if (!adSource_) return;
    // The member is emptied first, so nothing called during the teardown finds the source through
    // the card; the local keeps it alive until setDown returns.
    auto source = std::move(adSource_);
    source->setOwningViewController({});
    source->setDown();
}

void VQUAdViewCardController::cardWillAppear() {
    VQUCardController::cardWillAppear();
    if (!adLoaded_ && adSource_) {
        // Set before the load is sent, because an error reported during that call sets it back to
        // false so that the next appearance tries again.
        adLoaded_ = true;
        adSource_->setOwningViewController(presentingViewController());
        adSource_->sendDeferredLoad();
    }
    logInternalRowItemDisplayWithType(std::string("adCard"));
}

void VQUAdViewCardController::stopCard() {
    setdownAd();
    VQUCardController::stopCard();
}

// A missing description, a missing key and a value without text all read as empty, so callers test
// only for that.
std::string VQUAdViewCardController::descriptionText(const char* key) const {
    if (!jsonDict_) return {};
    auto it = jsonDict_->find(key);
    return it == jsonDict_->end() ? std::string() : it->second.stringValue().value_or("");
}

bool VQUAdViewCardController::hasTextRow() const {
    return !descriptionText("content_title").empty() || !descriptionText("content_subtitle").empty();
}

void VQUAdViewCardController::customizeAppearanceDescriptor(VQUCardAppearanceDescriptor& descriptor) {
    VQUCardController::customizeAppearanceDescriptor(descriptor);
    // Until the first ad arrives the base appearance stays. After that a card without any text
    // gets a fully transparent background, so that only the ad is seen.
    if (!didLoadOnce_) return;
    const auto content = contentDataSource();
    const bool title = content && content->title() && !content->title()->empty();
    const bool subtitle = content && content->subtitle() && !content->subtitle()->empty();
    const bool anyText = title || subtitle || hasTextRow();
    descriptor.setBackgroundColorWithHexString(anyText ? VQUIAppearanceFactory::cardSystemColorHexHomeCardBackground()
                                                       : std::string("00000000"));
    if (!title && !subtitle) descriptor.setIgnoresLeadingCorners(true);
}

// The two standard heights stay fixed instead of scaling: 320 x 50 in a 375 wide row stays 50, and
// a height of 49.5 becomes 50. Other sizes keep their proportions, so 300 x 100 in a 360 wide row
// gets 120. The zero width test guards the division.
double VQUAdViewCardController::adRowHeight(Size ad, double rowWidth) {
    if (ad.height > 49 && ad.height <= 50) return 50;
    if (ad.height > 249 && ad.height <= 250) return 250;
    if (ad.width == 0) return 0;
    return ad.height * (rowWidth / ad.width);
}

std::optional<long> VQUAdViewCardController::cardTableViewNumberOfSectionsInCardWithIdentifier(VQUCardTableView&, Card) {
    // A failed ad removes both sections, so the card has no rows until a later ad clears the flag.
    return adFailed_ ? 0 : 2;
}

long VQUAdViewCardController::cardTableViewNumberOfRowsInSection(VQUCardTableView&, long section, std::optional<long>, Card) {
    if (section == 0) return 1;
    return hasTextRow() ? 1 : 0;
}

const VQUCardRowClass* VQUAdViewCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long section, long, Row,
                                                                                   Card) {
    // Must match the casts in cardTableViewPrepareCardRow, which refuses a row of another class.
    if (section == 0) return &cardRowClass<VQUAdViewCardRow>();
    return &cardRowClass<VQUFeedContentTitleTextCardRow>();
}

std::optional<std::string>
VQUAdViewCardController::cardTableViewCardSpecificRowReuseIdentifierInSection(VQUCardTableView&, long section, long, Row, Card) {
    if (section != 0) return std::nullopt;
    const auto content = adContent();
    // Zone and number are part of the identifier so that rows are not shared between cards with
    // different ads: zone "home" with number 2 ends in "_home_2".
    return std::string(VQUAdViewCardRow::kClassName) + "_" + (content ? content->zone() : std::string()) + "_" +
           std::to_string(content ? content->adNumber() : 0);
}

std::optional<double> VQUAdViewCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long section, long, Row,
                                                                                  double rowWidth, Card) {
    if (section != 0) return std::nullopt;
    return adView_ ? adRowHeight(adView_->bounds().size, rowWidth) : 0.0;
}

bool VQUAdViewCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long section, long, Row, Card) {
    if (section == 0) {
        auto* adRow = dynamic_cast<VQUAdViewCardRow*>(&row);
        if (!adRow) return false;
        if (adRow->adView() != adView_) adRow->setAdView(adView_);
        return true;
    }
    auto* text = dynamic_cast<VQUFeedContentTitleTextCardRow*>(&row);
    if (!text) return false;
    text->setContentTitle(descriptionText("content_title"));
    text->setContentText(descriptionText("content_subtitle"));
    return true;
}

std::optional<bool> VQUAdViewCardController::cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long section, long,
                                                                                          Row, Card) {
    return section != 0;
}

bool VQUAdViewCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long row, Row,
                                                                     Card card) {
    table.deselectCardRowAtIndexPath({section, row}, card, false);
    // The text row stands in for the ad, so its tap is passed on to the source as if the ad itself
    // had been tapped.
    if (adSource_) adSource_->simulateDFPTap();
    logInternalRowItemTapWithType(std::string("adCard"), std::string("externalLinkPage"), row);
    return true;
}

bool VQUAdViewCardController::cardTableViewDidSelectCardTitle(VQUCardTableView& table, Card card) {
    table.deselectCardTitleRowWithCardIdentifier(card, false);
    if (adSource_) adSource_->simulateDFPTap();
    logInternalRowItemTapWithType(std::string("adCard"), std::string("externalLinkPage"));
    return true;
}

bool VQUAdViewCardController::cardTableViewShouldShowSponsorSectionForCardWithIdentifier(VQUCardTableView&,
                                                                                         const VQFCardIdentifierPtr&) {
    return !adFailed_ && jsonDict_ && (jsonDict_->contains("bumper_title") || jsonDict_->contains("bumper_image"));
}

bool VQUAdViewCardController::cardTableViewConfigureCardSponsorship(VQUCardTableView&, VQUCardSponsorshipConfiguration& config,
                                                                    Card) {
    config.setSponsorTitleText(descriptionText("bumper_title"));
    const std::string image = descriptionText("bumper_image");
    // An empty or missing address becomes no image rather than an empty URL.
    config.setSponsorImageURL(image.empty() ? std::nullopt : std::optional(image));
    return true;
}

// A card on a page changes inside the page's reconfiguration; a card not on a page yet at once,
// so an ad that arrives early is not forgotten.
void VQUAdViewCardController::reconfigure(std::function<void()> block, double duration) {
    if (ownerPageController())
        setNeedsReconfigurationWithDataBlock(std::move(block), duration);
    else
        block();
}

void VQUAdViewCardController::adSourceDidChangeAdForType(VQLAdSource&, std::size_t) {
    // With a page the block may run later, when the card is gone, so it holds the card weakly.
    std::weak_ptr<VQUCardController> weak = weak_from_this();
    reconfigure(
        [weak] {
            if (auto self = std::static_pointer_cast<VQUAdViewCardController>(weak.lock())) {
                self->adFailed_ = false;
                self->didLoadOnce_ = true;
            }
        },
        kReconfigurationDuration);
}

void VQUAdViewCardController::adSourceDidErrorForType(VQLAdSource&, std::size_t) {
    // Reset at once and not in the block, so an appearance before the page reconfigures can
    // already send the load again.
    adLoaded_ = false;
    std::weak_ptr<VQUCardController> weak = weak_from_this();
    reconfigure(
        [weak] {
            if (auto self = std::static_pointer_cast<VQUAdViewCardController>(weak.lock())) {
                self->adFailed_ = true;
                if (auto content = self->contentDataSource()) {
                    // Clears the titles an earlier ad put on the card, since they would otherwise
                    // stay without their ad.
                    content->setTitle(std::nullopt);
                    content->setSubtitle(std::nullopt);
                }
            }
        },
        kReconfigurationDuration);
}

void VQUAdViewCardController::adSourceAdViewDidResize(VQLAdSource& source) {
    // Read now, so the block applies the description that belongs to this resize even if the
    // source has changed or been dropped by then.
    auto description = source.getDFPJsonDict();
    std::weak_ptr<VQUCardController> weak = weak_from_this();
    reconfigure(
        [weak, description] {
            auto self = std::static_pointer_cast<VQUAdViewCardController>(weak.lock());
            if (!self) return;
            self->didLoadOnce_ = true;
            self->jsonDict_ = description;
            if (auto content = self->contentDataSource()) {
                const std::string title = self->descriptionText("title"), subtitle = self->descriptionText("subtitle");
                // Empty text becomes none, which also removes a title left by the previous ad.
                content->setTitle(title.empty() ? std::nullopt : std::optional(title));
                content->setSubtitle(subtitle.empty() ? std::nullopt : std::optional(subtitle));
            }
            self->adFailed_ = false;
        },
        kReconfigurationDuration);
}
