/*
 * Drives a one-row card that shows where a track was found, or a message when there is no
 * location. previousPage_ holds the case; canBePresented() settles it once, and it must be settled
 * before startCard(), which listens for a place name only after a fresh recognition. The arriving
 * name turns that case into PlaceKnown, and an authorization change to status 1 or 2 turns it into
 * NoLocation. The row's height, content, logging and tap all choose their branch by whether
 * trackLocation() is a valid coordinate.
 */
#include "Classes/mapscreens/VQULocationCardController.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/app/PRVLocationManager.h"
#include "Classes/app/PRVLocationManagerRequest.h"
#include "Classes/cards/VQFCardContentDataSourceRegistry.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "Classes/cards/VQULocationCardRow.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/mapscreens/VQFLocationCardContentDataSource.h"
#include "Classes/ui/VQFDrawing.h"
#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/system/PreferredLanguages.h"
#include "platform/ui/NavigationController.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace {

// Created on first use and never destroyed, so it can be reached during static initialization and
// at exit, whatever the order.
VQULocationCardController::Hooks& installedLocationCardHooks() {
    static auto* hooks = new VQULocationCardController::Hooks;
    return *hooks;
}

// Initializing this constant registers the reset, which puts back an empty set of hooks. Nothing
// reads the value itself.
[[maybe_unused]] const bool kLocationCardHooksReset = platform::ResetRegistry::add([] { installedLocationCardHooks() = {}; });

std::string locationCardText(const char* key) { return VQULocalizedString::localizedStringForKey(key); }

// The text up to the end of its third word, as the word breaks of the text's locale find them.
std::string locationCardFirstThreeWords(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString units = icu::UnicodeString::fromUTF8(text);
    // The rules are always English; the only caller comes here when the first preferred language
    // is English.
    std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createWordInstance(icu::Locale::getEnglish(), status));
    // An empty result makes the caller show the whole message without a link style.
    if (U_FAILURE(status) || !words) return {};
    words->setText(units);
    int found = 0;
    for (int32_t end = words->next(); end != icu::BreakIterator::DONE; end = words->next()) {
        // Spaces and punctuation are segments too and must not count. In "Turn on, please, now"
        // the third word is "please", so the result is "Turn on, please".
        if (words->getRuleStatus() == UBRK_WORD_NONE) continue;
        if (++found == 3) {
            std::string prefix;
            // The break position counts UTF-16 units, so the cut is made in the ICU string and
            // converted to UTF-8 afterwards. Cutting the UTF-8 text at that number would go wrong
            // after the first character outside ASCII.
            units.tempSubString(0, end).toUTF8String(prefix);
            return prefix;
        }
    }
    // Fewer than three words: the whole text is the prefix.
    return text;
}

} // namespace

void VQULocationCardController::setHooks(Hooks hooks) { installedLocationCardHooks() = std::move(hooks); }

// Registers the content class and the controller class under their names. Until this has run,
// neither registry can create this card from these entries.
void VQULocationCardController::install() {
    VQFCardContentDataSourceRegistry::registerClass(VQFLocationCardContentDataSource::kClassName,
                                                    [] { return std::make_shared<VQFLocationCardContentDataSource>(); });
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            // Refuses content of another type by returning null instead of a controller.
            if (!std::dynamic_pointer_cast<VQFLocationCardContentDataSource>(content)) return nullptr;
            return std::make_shared<VQULocationCardController>(content);
        });
}

VQULocationCardController::VQULocationCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUCardController(std::move(content)) {}

// Repeats the clean-up of stopCard() for a card that is destroyed without being stopped.
VQULocationCardController::~VQULocationCardController() {
    if (locationManager_) locationManager_->setDelegate({});
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// Null when there is no content source, so callers test the result before using it.
std::shared_ptr<PeravoQuery> VQULocationCardController::query() const {
    auto content = contentDataSource();
    return content ? VQFPageObjectAs<PeravoQuery>(content->sharedPeravoQuery()) : nullptr;
}

bool VQULocationCardController::isOMR() const {
    auto page = std::dynamic_pointer_cast<VQUPageViewController>(presentingViewController());
    if (!page) return false;
    const VQFPageObject flag = page->pageDataForKey(kIsOMRPageDataKey);
    // The pointer form of any_cast gives null instead of throwing, so a flag that is missing or is
    // not a bool counts as false.
    const bool* value = std::any_cast<bool>(&flag);
    return value && *value;
}

void VQULocationCardController::determinePreviousPageType() {
    // Decided only once. Later changes come from the notification, the authorization change or
    // trackLocation(), and another call must not undo them.
    if (previousPage_ != Undetermined) return;
    auto q = query();
    if (!q) {
        // Without a query there is neither a place nor a search to wait for.
        previousPage_ = NoLocation;
    } else if (!isOMR()) {
        // Chosen even when the query has no place name; canBePresented() then refuses the card
        // because it tests the name itself.
        previousPage_ = PlaceKnown;
    } else if (q->locationString() && !q->locationString()->empty()) {
        previousPage_ = PlaceKnown;
    } else {
        // A recognition with no name yet waits for one only under status 3. Under another status
        // the card shows a message instead.
        previousPage_ = PRVLocationManager::authorizationStatus() == 3 ? FreshRecognition : NoLocation;
    }
}

// Not a plain question: the first call also settles previousPage_. A fresh recognition and a
// missing location are both presented, since the row has an indicator or a message for them, but a
// known place needs a name that is not empty.
bool VQULocationCardController::canBePresented() {
    determinePreviousPageType();
    if (previousPage_ == FreshRecognition || previousPage_ == NoLocation) return true;
    auto q = query();
    return previousPage_ == PlaceKnown && q && q->locationString() && !q->locationString()->empty();
}

void VQULocationCardController::startCard() {
    // Stored before the manager exists, so that a first report of the same status is seen as no
    // change and causes no reload.
    currentAuthorizationStatus_ = static_cast<int>(platform::LocationManager::authorizationStatus());
    locationManager_ = std::make_shared<platform::LocationManager>();
    // shared_from_this() needs a controller that is already owned by a shared_ptr, so this cannot
    // move into the constructor.
    locationManager_->setDelegate(std::dynamic_pointer_cast<platform::LocationManagerDelegate>(shared_from_this()));
    // In the other cases no place name is awaited, so there is nothing to observe.
    if (previousPage_ != FreshRecognition) return;
    reverseGeocodingLocation_ = true;
    // The observer holds the card weakly; a strong reference would let the notification centre
    // keep the card alive.
    std::weak_ptr<VQUCardController> weak = weak_from_this();
    platform::NotificationCenter::defaultCenter().addObserver(
        kGeoDecodingCompletionNotification, nullptr,
        [weak](const platform::Notification& n) {
            if (auto self = std::static_pointer_cast<VQULocationCardController>(weak.lock())) self->locationUpdated(n);
        },
        nullptr, this);
}

void VQULocationCardController::stopCard() {
    // The delegate is cleared before the manager is released, so a manager still held elsewhere no
    // longer reports to this card.
    if (locationManager_) locationManager_->setDelegate({});
    locationManager_.reset();
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

platform::LocationCoordinate2D VQULocationCardController::trackLocation() {
    // Latitude 100 lies beyond the limit of 90, so this pair fails coordinateIsValid and sends
    // callers to their branch without a location. A missing query gives the same answer.
    if (previousPage_ == NoLocation) return {100, 100};
    auto q = query();
    if (!q) return {100, 100};
    // Catches a name that reached the query without locationUpdated() having handled it. The call
    // therefore can change state: the card becomes PlaceKnown and its row can be tapped.
    if (previousPage_ == FreshRecognition && q->locationString() && !q->locationString()->empty()) {
        previousPage_ = PlaceKnown;
        reverseGeocodingLocation_ = false;
    }
    return {q->location().first, q->location().second};
}

// The row can be tapped only when a tap leads somewhere. Without a location that means status 0,
// which submits a location request, or 1 and 2, which open the settings. With a location, the tap
// waits until the place name is no longer being looked up.
bool VQULocationCardController::shouldHighlightRow() {
    if (!platform::coordinateIsValid(trackLocation())) {
        const int status = static_cast<int>(platform::LocationManager::authorizationStatus());
        return status == 0 || status == 1 || status == 2;
    }
    return !reverseGeocodingLocation_;
}

const platform::AttributedString& VQULocationCardController::enableLocationReminderMessage() {
    // Built once and kept, so a later change of the preferred languages does not alter it.
    if (reminder_) return *reminder_;
    const std::string text = locationCardText("mapsMyMusicEnableLocationReminderAlertMessage");
    const auto languages = platform::PreferredLanguages::list();
    // Keeps the part before the underscore: "en_GB" gives "en". An empty list gives an empty
    // string and so the plain message.
    const std::string first = languages.empty() ? "" : languages.front().substr(0, languages.front().find('_'));
    if (first != "en") {
        reminder_ = platform::AttributedString(text);
        return *reminder_;
    }
    // The link style goes on the first three words, which suits only the English wording; other
    // languages got the plain text above.
    const std::string prefix = locationCardFirstThreeWords(text);
    platform::TextAttributes link;
    link.font = VQUIAppearanceFactory::cardSystemFontLocationLink();
    link.foregroundColor = VQUIAppearanceFactory::cardSystemColorLocationLink();
    platform::AttributedString message(prefix, link);
    // The prefix is the beginning of the same text, so its length in bytes is where the rest
    // starts. A prefix that is the whole text leaves nothing to append.
    message.append(std::string_view(text).substr(prefix.size()));
    reminder_ = std::move(message);
    return *reminder_;
}

void VQULocationCardController::locationUpdated(const platform::Notification& notification) {
    auto q = query();
    // Only this page's search counts, and only when its first result is this card's track.
    if (!q || notification.object != q.get()) return;
    auto first =
        q->results() && q->results()->count() ? std::dynamic_pointer_cast<PeravoTrack>(q->results()->objectAtIndex(0)) : nullptr;
    auto track = contentDataSource() ? contentDataSource()->trackInContext(nullptr) : nullptr;
    // Two missing ids would compare equal, so a result without an id is refused first.
    if (!first || !track || !first->trackId() || first->trackId() != track->itemId()) return;
    // Done only after all the checks: a notification about another search or track leaves the
    // observer in place for the right one.
    platform::NotificationCenter::defaultCenter().removeObserver(this, kGeoDecodingCompletionNotification);
    previousPage_ = PlaceKnown;
    reverseGeocodingLocation_ = false;
    // The row may be off screen. The state is already updated by then, and the row takes the name
    // from the query when it is next prepared.
    if (auto row = std::dynamic_pointer_cast<VQULocationCardRow>(visibleCardRowForIndexPath({0, 0}))) {
        row->setLocationString(q->locationString().value_or(""));
        if (row->activityIndicator()) row->activityIndicator()->stopAnimating();
    }
}

void VQULocationCardController::locationManagerDidChangeAuthorization(platform::LocationManager&,
                                                                      platform::LocationAuthorizationStatus status) {
    const int value = static_cast<int>(status);
    // Drops reports that repeat the known status, which would only cause needless reloads.
    if (value == currentAuthorizationStatus_) return;
    currentAuthorizationStatus_ = value;
    // The place name is no longer awaited under these statuses, so the card gives up on it. The
    // state is changed in the block handed to the reload, which holds the card weakly in case it
    // is gone by then.
    if ((value == 1 || value == 2) && previousPage_ == FreshRecognition) {
        std::weak_ptr<VQUCardController> weak = weak_from_this();
        setNeedsReloadDataWithDataBlock([weak] {
            if (auto self = std::static_pointer_cast<VQULocationCardController>(weak.lock())) {
                self->previousPage_ = NoLocation;
                self->reverseGeocodingLocation_ = false;
            }
        });
    } else if (previousPage_ == NoLocation) {
        // No state to change here: the message follows from currentAuthorizationStatus_, set
        // above, and the reload makes the row pick it up. A known place is not reloaded, as its
        // row does not depend on the status.
        setNeedsReloadDataWithDataBlock(nullptr);
    }
}

// Used to measure the row, so the keys must match the messages that cardTableViewPrepareCardRow
// sets for each status; otherwise the height is worked out for another text. An unlisted status
// has no message.
std::optional<std::string> VQULocationCardController::messageKeyForStatus() const {
    switch (currentAuthorizationStatus_) {
    case 0: return "mapsMyMusicEnableLocationReminderAlertMessage";
    case 1:
    case 2: return "locationCardEnableLocationMessage";
    case 3:
    case 4: return "locationCardNoLocationAvailable";
    default: return std::nullopt;
    }
}

std::optional<long> VQULocationCardController::cardTableViewNumberOfSectionsInCardWithIdentifier(VQUCardTableView&,
                                                                                                 const VQFCardIdentifierPtr&) {
    // No sections means no card. The title section below follows the same answer, so a title does
    // not appear alone.
    return canBePresented() ? 1 : 0;
}

long VQULocationCardController::cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>,
                                                                   const VQFCardIdentifierPtr&) {
    return 1;
}

bool VQULocationCardController::cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(VQUCardTableView&,
                                                                                             const VQFCardIdentifierPtr&) {
    return canBePresented();
}

bool VQULocationCardController::cardTableViewConfigureCardTitle(VQUCardTableView&, VQUCardTitleConfiguration& title, Card) {
    title.setTitleText(locationCardText("mapsMyMusicBlockScreenMessageTitle"));
    return true;
}

const VQUCardRowClass* VQULocationCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long,
                                                                                     const VQFCardRowIdentifierPtr&,
                                                                                     const VQFCardIdentifierPtr&) {
    return &cardRowClass<VQULocationCardRow>();
}

std::optional<double> VQULocationCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row,
                                                                                    double rowWidth, Card) {
    // The row for a place has a fixed height; only the messages are measured.
    if (platform::coordinateIsValid(trackLocation())) return kRowHeight;
    auto key = messageKeyForStatus();
    if (!key) return kRowHeight;
    const double height = VQFDrawing::calculateHeightForMultilineDrawing(
        locationCardText(key->c_str()), VQUIAppearanceFactory::cardSystemFontLocationLabel(), rowWidth - kMessageWidthInset);
    // The measured text may make the row taller but not lower than kRowHeight.
    return std::max(kRowHeight, height + kMessageHeightExtra);
}

bool VQULocationCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& cardRow, long, long, Row, Card) {
    auto* row = dynamic_cast<VQULocationCardRow*>(&cardRow);
    // A row of another class is left untouched.
    if (!row) return true;
    if (platform::coordinateIsValid(trackLocation())) {
        // The content source needs no null test here: a valid trackLocation() means that query()
        // found a query, and it can do so only through a content source.
        auto track = std::dynamic_pointer_cast<PeravoTrack>(contentDataSource()->trackInContext(nullptr));
        auto q = query();
        row->setTitle(track ? track->title().value_or("") : "");
        row->setSubtitle(locationCardText("trackPageTrackByArtist") + " " + (track ? track->artistName().value_or("") : ""));
        row->setMessageString(platform::AttributedString(locationCardText("locationCardSongVarnelloedHere")));
        const std::string place = q ? q->locationString().value_or("") : "";
        row->setLocationString(place);
        // An empty name means that it is still to come, so the indicator runs until
        // locationUpdated() stops it.
        if (place.empty() && row->activityIndicator()) row->activityIndicator()->startAnimating();
        return true;
    }
    // Emptied explicitly, so that a row filled earlier for a track does not keep its text beside
    // the message.
    row->setTitle("");
    row->setSubtitle("");
    row->setLocationString("");
    switch (currentAuthorizationStatus_) {
    case 1:
    case 2: row->setMessageString(platform::AttributedString(locationCardText("locationCardEnableLocationMessage"))); break;
    case 3:
    case 4: row->setMessageString(platform::AttributedString(locationCardText("locationCardNoLocationAvailable"))); break;
    // The only message with a styled part; the others are plain text.
    case 0: row->setMessageString(enableLocationReminderMessage()); break;
    default: row->setMessageString({}); break;
    }
    return true;
}

bool VQULocationCardController::cardTableViewConfigureCardRowSeparator(VQUCardTableView&,
                                                                       VQUCardRowSeparatorConfiguration& separator, long, long,
                                                                       Row, Card) {
    separator.separatorStyle = 1;
    // 0x40 / 255 is about 0.25 in each channel, an opaque dark grey.
    separator.separatorColor = platform::Color::colorWithRed(0x40 / 255.0, 0x40 / 255.0, 0x40 / 255.0, 1);
    separator.separatorInset = {0, 6, 0, 6};
    return true;
}

bool VQULocationCardController::cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) {
    // Uses the same test as the row's content, so the logged type matches what the row shows.
    logInternalRowItemDisplayWithType(platform::coordinateIsValid(trackLocation()) ? "mapofID" : "noLocation");
    return true;
}

std::optional<bool> VQULocationCardController::cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row,
                                                                                            Card) {
    return shouldHighlightRow();
}

bool VQULocationCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long row, Row,
                                                                       Card card) {
    // Tested again because a selection that arrives while the row is not tappable must do nothing.
    if (!shouldHighlightRow()) return true;
    table.deselectCardRowAtIndexPath({section, row}, card, true);
    const auto& hooks = installedLocationCardHooks();
    if (platform::coordinateIsValid(trackLocation())) {
        logInternalRowItemTapWithType("mapofID", "mapMyMusic");
        // The hook may be unset or return null, and there may be no navigation controller. The tap
        // is then logged but opens nothing.
        auto screen = hooks.makeMapScreen ? hooks.makeMapScreen(1) : nullptr;
        if (auto navigation = navigationController(); screen && navigation) navigation->pushViewController(screen, true);
        return true;
    }
    // These statuses go to the settings through the hook, in line with the message shown for them,
    // and the tap is not logged as a location search.
    const int status = currentAuthorizationStatus_;
    if (status == 1 || status == 2) {
        if (hooks.openApplicationSettings) hooks.openApplicationSettings();
        return true;
    }
    logInternalRowItemTapWithType("noLocation", "mapLocationSearch");
    // Reached with status 0 once the others have been handled. A change of authorization that
    // follows comes back through locationManagerDidChangeAuthorization, which reloads the card.
    PRVLocationManager::sharedPRVLocationManager()->submitRequest(std::make_shared<PRVLocationManagerRequest>());
    return true;
}
