/*
 * Drives the one-row card of a radio station: it picks the row class, fills the row, sets its
 * separators and reports displays and taps. install registers a factory that turns matching
 * content into a controller. Methods that need the station read it from the content through
 * station(), so no copy is kept here. Opening a station goes through one handler shared by all the
 * controllers, set with setOpenStationHandler and cleared on reset.
 */
#include "Classes/cardkinds/feed/VQUBroadcastCardController.h"

#include "Classes/Model/PeravoWebSite.h"
#include "Classes/cardkinds/feed/VQFBroadcastCardContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQUBroadcastOfferCardRow.h"
#include "Classes/cards/VQAdTrackingManager.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/NSString+VQ_HTML.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {
// The function-local static is built on first use, so the order in which source files initialize
// their statics does not matter.
std::function<void(const std::shared_ptr<PeravoWebSite>&)>& openStationHandler() {
    static std::function<void(const std::shared_ptr<PeravoWebSite>&)> handler;
    return handler;
}
// Only the lambda is registered at start-up. Once it has run, taps open nothing until a handler is
// set again.
[[maybe_unused]] const bool kVQUBroadcastCardControllerResetRegistered =
    platform::ResetRegistry::add([] { openStationHandler() = nullptr; });

void applyStationSeparator(VQUCardRowSeparatorConfiguration& separator) {
    separator.separatorStyle = 1;
    separator.separatorInset = VQUIAppearanceFactory::cardSystemDefaultRowSeparatorInsets();
    // Added to the default assigned just above, so repeated calls do not pile up: a default right
    // inset of 15 gives 75 each time.
    separator.separatorInset.right += 60;
    separator.separatorColor = VQUIAppearanceFactory::cardSystemColorDefaultRowSeparator();
}

// Missing text is written as "" rather than skipped, so a row used again for another station does
// not keep the old words. The label's own font is the base font for the markup.
void setSimpleHTML(const std::shared_ptr<platform::Label>& label, const std::optional<std::string>& text) {
    if (label) label->setAttributedText(vq_attributedStringFromSimpleHTMLWithBaseFont(text.value_or(""), label->font()));
}
} // namespace

void VQUBroadcastCardController::install() {
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            // Null content or content of another kind gives no controller, so a controller made
            // here has broadcast content.
            if (!std::dynamic_pointer_cast<VQFBroadcastCardContentDataSource>(content)) return nullptr;
            return std::make_shared<VQUBroadcastCardController>(content);
        });
}

void VQUBroadcastCardController::setOpenStationHandler(std::function<void(const std::shared_ptr<PeravoWebSite>&)> handler) {
    openStationHandler() = std::move(handler);
}

std::shared_ptr<PeravoWebSite> VQUBroadcastCardController::station() const {
    auto content = std::dynamic_pointer_cast<VQFBroadcastCardContentDataSource>(contentDataSource());
    return content ? content->station() : nullptr;
}

void VQUBroadcastCardController::cardWillAppear() {
    VQUCardController::cardWillAppear();
    logInternalRowItemDisplayWithType(std::string("broadcast"));
}

std::shared_ptr<PeravoItem> VQUBroadcastCardController::logGAEventItemForRow(long) const { return station(); }

const VQUCardRowClass* VQUBroadcastCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long,
                                                                                      const VQFCardRowIdentifierPtr&,
                                                                                      const VQFCardIdentifierPtr&) {
    return &cardRowClass<VQUBroadcastOfferCardRow>();
}

bool VQUBroadcastCardController::cardTableViewConfigureCardRowSeparator(VQUCardTableView&,
                                                                        VQUCardRowSeparatorConfiguration& separator, long,
                                                                        long row, Row, Card) {
    const auto& title = contentDataSource()->title();
    // Without a card title the first row gets no separator, and the configuration is left as it
    // came in.
    if (row == 0 && (!title || title->empty())) return false;
    applyStationSeparator(separator);
    return true;
}

bool VQUBroadcastCardController::cardTableViewConfigureSponsorCardRowSeparator(VQUCardTableView&,
                                                                               VQUCardRowSeparatorConfiguration& separator,
                                                                               Card) {
    applyStationSeparator(separator);
    return true;
}

bool VQUBroadcastCardController::cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) {
    // The content is dereferenced without a test here, in the separator code and in the tap, so
    // the controller has to be built with content.
    adTrackingManager().trackAdForDisplay(contentDataSource()->cardAd());
    return true;
}

bool VQUBroadcastCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long, Row, Card) {
    auto* stationRow = dynamic_cast<VQUBroadcastOfferCardRow*>(&row);
    if (!stationRow) return true;
    const auto site = station();
    setSimpleHTML(stationRow->titleLabel(), site ? site->title() : std::nullopt);
    setSimpleHTML(stationRow->subtitleLabel(), site ? site->subtitle() : std::nullopt);
    if (const auto& image = stationRow->imageView()) {
        const auto fallback = platform::Image::imageNamed(kFallbackImageName);
        image->setFallbackImage(fallback);
        // Puts the placeholder up at once, replacing what a reused row showed. It comes before
        // setImageURL, as afterwards it could cover the station's own picture.
        image->setImage(fallback);
        image->setImageURL(site ? site->siteImageUrl() : std::nullopt, 60);
    }
    return true;
}

bool VQUBroadcastCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long row, Row,
                                                                        Card card) {
    table.deselectCardRowAtIndexPath({section, row}, card, true);
    // The tap is logged and its ad tracked before the station is looked up, so a tap on a card
    // without a station still counts.
    logInternalRowItemTapWithType(std::string("broadcast"), std::string("station"));
    adTrackingManager().trackAdForTap(contentDataSource()->cardAd());
    // Without a station the station screen would be empty: nothing opens.
    if (auto site = station(); site && openStationHandler()) openStationHandler()(site);
    return true;
}
