/*
 * Shows an artist's Facebook and Twitter posts in one card, with a title row on top and post rows
 * below. The constructor sorts the channels out and picks the starting tab; from then on
 * activeTab_ decides, through activeChannel() and postForRow(), what the rows show, log and open.
 * The number of rows is the same for both tabs, so a switch refills the visible rows in place and
 * needs no table reload. Rows are filled by configureRow(), both when the table prepares them and
 * when the tab changes.
 */
#include "Classes/cardkinds/item/VQUArtistSocialCardController.h"

#include "Classes/Model/PeravoSocial.h"
#include "Classes/Model/VQFArtistSocialChannel.h"
#include "Classes/cardkinds/item/VQFSocialFeedCardContentDataSource.h"
#include "Classes/cardkinds/item/VQUArtistSocialFeedTitleCardRow.h"
#include "Classes/cardkinds/item/VQUArtistSocialPostCardRow.h"
#include "Classes/cardkinds/item/VQUItemCardHooks.h"
#include "Classes/cards/VQUCardRowSeparatorConfiguration.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "library/VQFoundation/NSDate+VQF.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include <limits>

namespace {

// The platform's cross-dissolve transition option.
constexpr unsigned kSocialFeedCrossDissolve = 5u << 20;

bool channelHasPosts(const std::shared_ptr<VQFArtistSocialChannel>& channel) { return channel && !channel->posts().empty(); }

std::size_t channelPostCount(const std::shared_ptr<VQFArtistSocialChannel>& channel) {
    return channel ? channel->posts().size() : 0;
}

double channelFirstPostTime(const VQFArtistSocialChannel& channel) {
    // The channel must have at least one post, since front() on an empty vector is undefined; the
    // constructor checks this first. A missing post or date counts as minus infinity, so it loses
    // to any dated post, and two undated ones tie.
    const auto& first = channel.posts().front();
    return first && first->postedDate() ? first->postedDate()->timeIntervalSinceReferenceDate()
                                        : -std::numeric_limits<double>::infinity();
}

// The age a post shows: none once it is two weeks old.
std::string socialPostAge(const PeravoSocial& post) {
    if (!post.postedDate()) return "";
    const double age = platform::Date::now().timeIntervalSince(*post.postedDate());
    // The limit is strict: a post exactly kMaximumPostAge old shows no age. A date ahead of the
    // clock gives a negative age and still passes.
    return age < VQUArtistSocialCardController::kMaximumPostAge ? vqf_timeElapsedSinceNow(*post.postedDate()) : "";
}

} // namespace

VQUArtistSocialCardController::VQUArtistSocialCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUCardController(std::move(content)) {
    const auto social = socialContent();
    if (!social || !social->socialChannels()) return;
    for (const auto& object : *social->socialChannels()) {
        // Objects of another class and channels of other types are skipped, and a second channel
        // of the same type replaces the first. A channel without posts is kept but does not claim
        // the tab, so with one channel posting, that one is shown first.
        auto channel = std::dynamic_pointer_cast<VQFArtistSocialChannel>(object);
        if (!channel) continue;
        if (channel->channelType() == "facebook") {
            facebookChannel_ = channel;
            if (channelHasPosts(channel)) activeTab_ = TabFacebook;
        } else if (channel->channelType() == "twitter") {
            twitterChannel_ = channel;
            if (channelHasPosts(channel)) activeTab_ = TabTwitter;
        }
    }
    // Both posting: the more recent first post wins, Facebook on a tie.
    if (channelHasPosts(facebookChannel_) && channelHasPosts(twitterChannel_))
        activeTab_ = channelFirstPostTime(*facebookChannel_) >= channelFirstPostTime(*twitterChannel_) ? TabFacebook : TabTwitter;
}

std::shared_ptr<VQFSocialFeedCardContentDataSource> VQUArtistSocialCardController::socialContent() const {
    return std::dynamic_pointer_cast<VQFSocialFeedCardContentDataSource>(contentDataSource());
}

const std::shared_ptr<VQFArtistSocialChannel>& VQUArtistSocialCardController::activeChannel() const {
    // Any value other than TabTwitter selects Facebook. The returned pointer is null when the
    // artist has no such channel, so callers test it.
    return activeTab_ == TabTwitter ? twitterChannel_ : facebookChannel_;
}

std::shared_ptr<PeravoSocial> VQUArtistSocialCardController::postForRow(long rowIndex) const {
    const auto& channel = activeChannel();
    // Row 0 is the title, so posts are shifted by one: with 3 posts, rows 1 to 3 give posts 0 to 2
    // and row 4 gives null. Testing for less than 1 first matters, because a negative row would
    // turn into a huge number in the unsigned cast.
    if (!channel || rowIndex < 1 || static_cast<std::size_t>(rowIndex) > channel->posts().size()) return nullptr;
    return channel->posts()[static_cast<std::size_t>(rowIndex - 1)];
}

bool VQUArtistSocialCardController::canBePresented() {
    // One channel has to reach three posts by itself: 3 and 0 is enough, 2 and 2 is not.
    return channelPostCount(twitterChannel_) >= 3 || channelPostCount(facebookChannel_) >= 3;
}

bool VQUArtistSocialCardController::cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(VQUCardTableView&,
                                                                                                 const VQFCardIdentifierPtr&) {
    return false;
}

long VQUArtistSocialCardController::cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>,
                                                                       const VQFCardIdentifierPtr&) {
    // Fixed whatever the number of posts; updateFeeds() walks the same range and relies on it
    // staying the same across tabs.
    return kRowCount;
}

const VQUCardRowClass* VQUArtistSocialCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long row,
                                                                                         const VQFCardRowIdentifierPtr&,
                                                                                         const VQFCardIdentifierPtr&) {
    return row == 0 ? &cardRowClass<VQUArtistSocialFeedTitleCardRow>() : &cardRowClass<VQUArtistSocialPostCardRow>();
}

std::optional<double> VQUArtistSocialCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long, long row, Row,
                                                                                        double, Card) {
    return row == 0 ? kTitleRowHeight : kPostRowHeight;
}

// Rows past the active channel's posts stay empty and take no touch.
std::optional<bool> VQUArtistSocialCardController::cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long row,
                                                                                                Row, Card) {
    return postForRow(row) != nullptr;
}

bool VQUArtistSocialCardController::cardTableViewConfigureCardRowSeparator(VQUCardTableView&,
                                                                           VQUCardRowSeparatorConfiguration& separator, long,
                                                                           long row, Row, Card) {
    if (row == 0) return false;
    separator.separatorStyle = 1;
    separator.separatorColor = VQUIAppearanceFactory::cardSystemColorDefaultRowSeparator();
    // The inset is set afresh from the default before anything is added, so the widths below do
    // not pile up when a separator is configured again.
    separator.separatorInset = VQUIAppearanceFactory::cardSystemDefaultRowSeparatorInsets();
    if (row == 1) {
        // Under the tab buttons: one button width each, and the gap between two.
        const bool facebook = channelHasPosts(facebookChannel_), twitter = channelHasPosts(twitterChannel_);
        // One posting channel adds one kButtonWidth; two add twice that plus 1. The tests are the
        // ones configureRow() uses to choose the tabs, so the line ends where the buttons begin.
        separator.separatorInset.right += VQUArtistSocialFeedTitleCardRow::kButtonWidth * (int(facebook) + int(twitter));
        if (facebook && twitter) separator.separatorInset.right += 1;
    }
    return true;
}

bool VQUArtistSocialCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long index, Row, Card) {
    // Rows being prepared are filled at once; the dissolve is kept for tab switches.
    configureRow(row, index, false);
    return true;
}

void VQUArtistSocialCardController::configureRow(VQUCardRow& row, long rowIndex, bool animated) {
    // The row's class, not its index, picks the branch, and a row of neither class is left alone.
    if (auto* title = dynamic_cast<VQUArtistSocialFeedTitleCardRow*>(&row)) {
        title->setDelegate(std::static_pointer_cast<VQUArtistSocialCardController>(shared_from_this()));
        const auto content = socialContent();
        title->titleLabel()->setText(content ? content->title().value_or("") : "");
        const auto& channel = activeChannel();
        title->subtitleLabel()->setText(channel ? channel->handle().value_or("") : "");
        std::vector<std::string> tabs;
        // A button appears for a channel with posts; an empty or absent channel gets none, so its
        // tab cannot be chosen from the title.
        if (channelHasPosts(facebookChannel_)) tabs.emplace_back("facebook");
        if (channelHasPosts(twitterChannel_)) tabs.emplace_back("twitter");
        title->setTabs(tabs);
        title->setActiveTab(activeTab_);
        return;
    }
    auto* postRow = dynamic_cast<VQUArtistSocialPostCardRow*>(&row);
    if (!postRow) return;
    // Sets every property each time, because the row may still show another post. With 2 posts in
    // the new tab, row 3 gets no image and two empty texts instead of keeping the old tab's third
    // post.
    auto fill = [this, postRow, rowIndex] {
        postRow->titleLabel()->setTextColor(VQUIAppearanceFactory::cardSystemColorListRowSmallTitle());
        postRow->subtitleLabel()->setTextColor(VQUIAppearanceFactory::cardSystemColorListRowDate());
        postRow->setHorizontalSpacing({21, 18, 9});
        postRow->setImageViewSize({11, 11});
        const auto post = postForRow(rowIndex);
        postRow->imageView()->setImage(
            post ? platform::Image::imageNamed(activeTab_ == TabTwitter ? "social-dot-twitter" : "social-dot-facebook")
                 : nullptr);
        postRow->titleLabel()->setText(post ? post->text().value_or("") : "");
        postRow->subtitleLabel()->setText(post ? socialPostAge(*post) : "");
        postRow->setNeedsLayout();
    };
    if (!animated) {
        fill();
        return;
    }
    // The row's view stays alive through the transition: the table holds it.
    platform::View::transitionWithView(row.shared_from_this(), 0.2, kSocialFeedCrossDissolve, fill);
}

void VQUArtistSocialCardController::logPostDisplay(long rowIndex) {
    // The logged position counts posts from 0, so row 1 is logged as 0. Empty rows log nothing.
    if (const auto post = postForRow(rowIndex))
        logInternalRowItemDisplayWithType(std::string(feedType()), post->text(), rowIndex - 1);
}

bool VQUArtistSocialCardController::cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long row, Row, Card) {
    if (row != 0) {
        logPostDisplay(row);
        return true;
    }
    logInternalRowItemDisplayWithType(std::string("artistFacebook"));
    logInternalRowItemDisplayWithType(std::string("artistTwitter"));
    return true;
}

bool VQUArtistSocialCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long row, Row,
                                                                           Card card) {
    // Done before any check, so the highlight clears even when the tap leads nowhere.
    table.deselectCardRowAtIndexPath({section, row}, card, true);
    const auto& channel = activeChannel();
    // An empty row does nothing. For the others the page opened is the channel's, the same for
    // every post.
    if (!postForRow(row) || !channel || !channel->URL() || channel->URL()->empty()) return true;
    const auto& make = VQUItemCardHooks::current().makeBrowser;
    auto navigation = navigationController();
    if (!make || !navigation) return true;
    auto browser = make(*channel->URL(), activeTab_ == TabTwitter ? "Twitter" : "Facebook");
    if (!browser) return true;
    navigation->pushViewController(browser, true);
    // Logged after the push, so taps that open no browser are not counted.
    logInternalRowItemTapWithType(std::string(feedType()), std::string("webView"), row - 1);
    return true;
}

void VQUArtistSocialCardController::updateFeeds() {
    for (long row = 0; row < kRowCount; ++row) {
        auto visible = visibleCardRowForIndexPath({0, row});
        // Rows off screen are skipped: they read the new activeTab_ when the table next prepares
        // them.
        if (!visible) continue;
        configureRow(*visible, row, true);
        // The row stays on screen while its post changes, so the new post's display is logged
        // here; the title's is not repeated.
        if (row > 0) logPostDisplay(row);
    }
}

// A tab switch logs its tap, never a sponsor click.
void VQUArtistSocialCardController::switchToTab(std::int32_t tab, const char* logType) {
    if (activeTab_ == tab) return;
    logInternalRowItemTapWithType(std::string(logType), std::nullopt);
    // Must change before updateFeeds(), which finds the channel and its posts through activeTab_.
    // Tapping the tab already shown returns earlier, with no log and no animation.
    activeTab_ = tab;
    updateFeeds();
}

void VQUArtistSocialCardController::facebookBtnTapped(platform::Button*) { switchToTab(TabFacebook, "artistFacebook"); }

void VQUArtistSocialCardController::twitterBtnTapped(platform::Button*) { switchToTab(TabTwitter, "artistTwitter"); }
