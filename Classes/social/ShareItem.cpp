/*
 * Builds the rows of the share sheet from one constant table and decides which of them a sheet
 * shows and in what order. itemForRow joins a table entry with the target that shareRowTarget
 * finds for it; rowsToDisplay makes eight such items, sorts them by use and drops those that do
 * not apply. Use counts live in the user defaults under the row's counter key, not in the items,
 * so two items made for one row read the same count.
 */
#include "Classes/social/ShareItem.h"

#include "Classes/Model/PeravoItem.h"
#include "Classes/account/VQSocialFacebookManager.h"
#include "Classes/account/VQSocialNetworkManager.h"
#include "Classes/social/FacebookMessengerManager.h"
#include "Classes/social/SocialLineManager.h"
#include "Classes/social/SocialWhatsAppManager.h"
#include "Classes/social/VQSocialCopyURLManager.h"
#include "Classes/social/VQSocialEmailManager.h"
#include "Classes/social/VQSocialMessageManager.h"
#include "Classes/social/VQUSocialSnapchatManager.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace {

using Row = ShareItem::ShareSheetRow;

struct ShareRowFacts {
    Row row;
    const char* raw;
    const char* title; // none: a localised title
    const char* icon;
    const char* counterKey;
};

// Each Row value needs an entry, because shareRowFacts relies on finding one. Raw value and title
// are separate texts: the line row is "LINE" as a raw value and "Line" on screen. This order is
// what allCases returns; rowsToDisplay has its own default order.
const ShareRowFacts kShareRowFacts[] = {
    {Row::messages, "SMS", "Messages", "messagesIcon", "messageShareCounterKey"},
    {Row::email, "Email", "Email", "emailIcon", "emailShareCounterKey"},
    {Row::facebook, "Facebook", "Facebook", "facebookIcon", "facebookShareCounterKey"},
    {Row::twitter, "Twitter", "Twitter", "twitterIcon", "twitterShareCounterKey"},
    {Row::fbMessenger, "Messenger", "Messenger", "fbMessengerIcon", "fbMessengerShareCounterKey"},
    {Row::snapchat, "Snapchat", "Snapchat", "snapchatIcon", "snapchatShareCounterKey"},
    {Row::whatsApp, "WhatsApp", "WhatsApp", "whatsAppIcon", "whatsAppShareCounterKey"},
    {Row::line, "LINE", "Line", "lineIcon", "lineShareCounterKey"},
    {Row::copyLink, "copyLink", nullptr, "copyLinkShareSheetIcon", ""},
    {Row::moreApps, "moreApps", nullptr, "moreAppsShareSheetIcon", ""},
};

const ShareRowFacts& shareRowFacts(Row row) {
    return *std::find_if(std::begin(kShareRowFacts), std::end(kShareRowFacts), [row](const auto& f) { return f.row == row; });
}

// Null is a normal answer: moreApps has no target, and twitter has none until a maker for the
// second network is installed in the registry.
std::shared_ptr<VQSocialNetwork> shareRowTarget(Row row) {
    switch (row) {
    case Row::messages: return VQSocialMessageManager::instance();
    case Row::email: return VQSocialEmailManager::instance();
    case Row::facebook: return VQSocialFacebookManager::instance();
    case Row::twitter: {
        const auto& maker = VQSocialNetworkManager::targets().secondNetwork;
        return maker ? maker() : nullptr;
    }
    case Row::fbMessenger: return FacebookMessengerManager::sharedInstance();
    case Row::snapchat: return VQUSocialSnapchatManager::sharedInstance();
    case Row::whatsApp: return SocialWhatsAppManager::sharedInstance();
    case Row::line: return SocialLineManager::sharedInstance();
    case Row::copyLink: return VQSocialCopyURLManager::instance();
    case Row::moreApps: return nullptr;
    }
    return nullptr;
}

} // namespace

std::string ShareItem::rawValue(ShareSheetRow row) { return shareRowFacts(row).raw; }

// The match is exact, so "SMS" gives messages and "sms" gives nullopt.
std::optional<ShareItem::ShareSheetRow> ShareItem::rowWithRawValue(const std::string& rawValue) {
    for (const auto& facts : kShareRowFacts)
        if (rawValue == facts.raw) return facts.row;
    return std::nullopt;
}

const std::vector<ShareItem::ShareSheetRow>& ShareItem::allCases() {
    static const std::vector<ShareSheetRow> cases = [] {
        std::vector<ShareSheetRow> all;
        for (const auto& facts : kShareRowFacts) all.push_back(facts.row);
        return all;
    }();
    return cases;
}

std::shared_ptr<ShareItem> ShareItem::itemForRow(ShareSheetRow row) {
    const auto& facts = shareRowFacts(row);
    // A null title stands for copyLink or moreApps; another row without a title would get the
    // "more apps" text.
    std::string title = facts.title ? facts.title
                                    : (row == Row::copyLink ? VQULocalizedString::customShareSheetCopyLink()
                                                            : VQULocalizedString::customShareSheetMoreApps());
    return std::make_shared<ShareItem>(facts.counterKey, row, std::move(title), platform::Image::imageNamed(facts.icon),
                                       shareRowTarget(row));
}

long ShareItem::count() const {
    if (shareCounterKey.empty()) return 0;
    return static_cast<long>(platform::UserDefaults::standardUserDefaults().integerForKey(shareCounterKey));
}

// Reads the stored count and writes it back plus one, so 4 becomes 5. A list already sorted keeps
// its order until rowsToDisplay runs again.
void ShareItem::countUse() const {
    if (shareCounterKey.empty()) return;
    platform::UserDefaults::standardUserDefaults().setInteger(count() + 1, shareCounterKey);
}

std::vector<std::shared_ptr<ShareItem>> ShareItem::rowsToDisplay(const std::shared_ptr<PeravoItem>& item) {
    std::vector<std::shared_ptr<ShareItem>> counted;
    for (Row row :
         {Row::messages, Row::facebook, Row::whatsApp, Row::email, Row::twitter, Row::fbMessenger, Row::line, Row::snapchat})
        counted.push_back(itemForRow(row));
    // The sort must be stable for ties to keep the order above. With email used 3 times, messages
    // and facebook once and the rest unused, the result is email, messages, facebook, whatsApp,
    // twitter, fbMessenger, line, snapchat.
    std::stable_sort(counted.begin(), counted.end(), [](const auto& a, const auto& b) { return a->count() > b->count(); });
    std::vector<std::shared_ptr<ShareItem>> rows;
    for (auto& row : counted) {
        bool shown = row->networkInstance && row->networkInstance->isSupported();
        // These two rows show even when unsupported or, for twitter, without a target, so
        // networkInstance of a shown row can be null.
        if (row->shareSheetRow == Row::facebook || row->shareSheetRow == Row::twitter) shown = true;
        // A null item hides the snapchat row, as does an item that is not a track.
        if (row->shareSheetRow == Row::snapchat) shown = shown && item && item->itemType() == PeravoDataTypeTrack;
        if (shown) rows.push_back(std::move(row));
    }
    rows.push_back(itemForRow(Row::copyLink));
    rows.push_back(itemForRow(Row::moreApps));
    return rows;
}
