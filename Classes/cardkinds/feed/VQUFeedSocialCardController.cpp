/*
 * Lists the posts of an artist's first social channel as table rows, closes with a footer row, and
 * sends taps to outside pages. Counting, row classes, heights, filling and logging all rest on
 * posts() and on the footer sitting at the index equal to the number of posts. Nothing is cached:
 * channel and posts are fetched again from the content source for each question. Taps on the title
 * and footer meet in openCardLink, while a post tap builds its own link, and both hand the link to
 * the page hook for external links.
 */
#include "Classes/cardkinds/feed/VQUFeedSocialCardController.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoSocial.h"
#include "Classes/Model/VQFArtistSocialChannel.h"
#include "Classes/cardkinds/item/VQFSocialFeedCardContentDataSource.h"
#include "Classes/cardkinds/item/VQUSingleArtistCardController.h"
#include "Classes/cardkinds/item/VQUSingleArtistCardRow.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardRowSeparatorConfiguration.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUFeedContentTitleTextCardRow.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIShapeGenerator.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

VQUFeedSocialCardController::VQUFeedSocialCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUCardController(std::move(content)) {}

void VQUFeedSocialCardController::install() {
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            // Other content is turned away with null, so socialContent() succeeds for the content
            // a controller from this factory starts with.
            if (!std::dynamic_pointer_cast<VQFSocialFeedCardContentDataSource>(content)) return nullptr;
            return std::make_shared<VQUFeedSocialCardController>(content);
        });
}

std::shared_ptr<VQFSocialFeedCardContentDataSource> VQUFeedSocialCardController::socialContent() const {
    return std::dynamic_pointer_cast<VQFSocialFeedCardContentDataSource>(contentDataSource());
}

// Channels after the first are ignored. The result is null when content, list or entries are
// missing, and also when the first entry is of another class.
std::shared_ptr<VQFArtistSocialChannel> VQUFeedSocialCardController::firstChannel() const {
    const auto content = socialContent();
    if (!content || !content->socialChannels() || content->socialChannels()->empty()) return nullptr;
    return std::dynamic_pointer_cast<VQFArtistSocialChannel>(content->socialChannels()->front());
}

// The list comes back by value and is empty without a channel. Callers that take a reference to
// one post must first keep the list in a local variable, or the reference would point into a
// destroyed temporary.
std::vector<std::shared_ptr<PeravoSocial>> VQUFeedSocialCardController::posts() const {
    const auto channel = firstChannel();
    return channel ? channel->posts() : std::vector<std::shared_ptr<PeravoSocial>>{};
}

// The test looks at channels, not posts. A channel with no posts still lets the card appear, with
// 0 + 1 = 1 row: the footer at index 0.
bool VQUFeedSocialCardController::canBePresented() {
    const auto content = socialContent();
    return content && content->socialChannels() && !content->socialChannels()->empty();
}

std::shared_ptr<PeravoItem> VQUFeedSocialCardController::logGAEventItem() const {
    const auto content = socialContent();
    return content ? VQFPageObjectAs<PeravoItem>(content->localArtist()) : nullptr;
}

void VQUFeedSocialCardController::cardWillAppear() {
    VQUCardController::cardWillAppear();
    if (const auto content = socialContent(); content && content->externalLink())
        logExternalRowItemDisplay(content->externalLink(), "card");
}

void VQUFeedSocialCardController::cardTitleWillAppear() {
    VQUCardController::cardTitleWillAppear();
    logInternalRowItemDisplayWithType("feedSocialTitle");
}

long VQUFeedSocialCardController::cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>,
                                                                     const VQFCardIdentifierPtr&) {
    // The extra row is the footer. With 3 posts there are 4 rows: 0 to 2 are posts and 3 is the
    // footer.
    return static_cast<long>(posts().size()) + 1;
}

const VQUCardRowClass* VQUFeedSocialCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long row,
                                                                                       const VQFCardRowIdentifierPtr&,
                                                                                       const VQFCardIdentifierPtr&) {
    // The upper test is > and not >=, because the index equal to the post count is the footer and
    // must pass. With 3 posts, row 3 is valid and row 4 is not.
    if (row < 0 || row > static_cast<long>(posts().size())) return nullptr;
    return isFooterRow(row) ? &cardRowClass<VQUFeedContentTitleTextCardRow>() : &cardRowClass<VQUSingleArtistCardRow>();
}

std::optional<double> VQUFeedSocialCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long, long row, Row,
                                                                                      double, Card) {
    // The bounds match those of the row class method, so a row without a class also has no height.
    if (row < 0 || row > static_cast<long>(posts().size())) return 0.0;
    return isFooterRow(row) ? VQUFeedContentTitleTextCardRow::estimatedHeight() : VQUSingleArtistCardRow::estimatedHeight();
}

bool VQUFeedSocialCardController::cardTableViewConfigureCardRowSeparator(VQUCardTableView&,
                                                                         VQUCardRowSeparatorConfiguration& separator, long,
                                                                         long row, Row, Card) {
    // On a card without a title the first row returns before anything is set, leaving the
    // separator as it was passed in.
    if (row == 0 && !hasText_vqf(contentDataSource()->title())) return false;
    separator.separatorColor = VQUIAppearanceFactory::cardSystemColorDefaultRowSeparator();
    separator.separatorInset = VQUIAppearanceFactory::cardSystemDefaultRowSeparatorInsets();
    // This adds to the default inset, so it has to follow the assignment above; the other way
    // round the extra width would be overwritten. The sponsor separator keeps the plain default.
    separator.separatorInset.right += VQUSingleArtistCardRow::kImageViewWidth;
    separator.separatorStyle = 1;
    return true;
}

bool VQUFeedSocialCardController::cardTableViewConfigureSponsorCardRowSeparator(VQUCardTableView&,
                                                                                VQUCardRowSeparatorConfiguration& separator,
                                                                                Card) {
    separator.separatorColor = VQUIAppearanceFactory::cardSystemColorDefaultRowSeparator();
    separator.separatorInset = VQUIAppearanceFactory::cardSystemDefaultRowSeparatorInsets();
    separator.separatorStyle = 1;
    return true;
}

bool VQUFeedSocialCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long index, Row, Card) {
    const auto content = socialContent();
    // The footer is recognised by its class, not by its index, and is dealt with before the bounds
    // check, which its index would fail. Missing content gives empty texts and so clears those of
    // a reused row.
    if (auto* footer = dynamic_cast<VQUFeedContentTitleTextCardRow*>(&row)) {
        // Plain texts: the footer keeps the row's own label colours here.
        footer->titleLabel()->setText(content ? content->contentTitle().value_or("") : "");
        footer->subtitleLabel()->setText(content ? content->contentSubtitle().value_or("") : "");
        return true;
    }
    auto* postRow = dynamic_cast<VQUSingleArtistCardRow*>(&row);
    // The local copy keeps the posts alive while the reference to one of them is in use below.
    const auto all = posts();
    // A row of another class or an index outside the posts is left untouched, and the table still
    // gets true.
    if (!postRow || index < 0 || index >= static_cast<long>(all.size())) return true;
    const auto& post = all[static_cast<std::size_t>(index)];
    const auto channel = firstChannel();
    postRow->setLayoutStyle(VQUSingleArtistCardRow::LayoutStyleFeed);
    const auto& image = postRow->artistImageView();
    // The fallback is in place before the image is requested, since the url can end up unset when
    // neither post nor channel has a picture.
    image->setFallbackImage(platform::Image::imageNamed(VQUSingleArtistCardController::kNoArtistImageName));
    std::optional<std::string> url;
    // A post's own picture is shown square, the channel's picture as a circle. Both branches set
    // the shape and either remove or add the mask, because a reused row may come from the other
    // case and would keep its look.
    if (post && hasText_vqf(post->imageURLString())) {
        url = post->imageURLString();
        postRow->setArtistImageViewShape(VQUSingleArtistCardRow::ImageShapeSquare);
        image->removeRoundedCornerMask();
    } else {
        url = channel ? channel->imageURL() : std::nullopt;
        postRow->setArtistImageViewShape(VQUSingleArtistCardRow::ImageShapeCircle);
        image->maskRoundCorners(VQURectCornerAllCorners, kChannelImageRadius);
    }
    image->setImageURL(url, kPostImageWidth);
    // An absent post or text writes an empty string, so no text of an earlier post remains.
    postRow->setDescriptionText(post ? post->text().value_or("") : "");
    return true;
}

std::optional<bool> VQUFeedSocialCardController::cardTableViewShouldHighlightCardTitle(VQUCardTableView&, Card) {
    const auto content = socialContent();
    // The title lights up just when openCardLink has a link to open, so a highlight does not
    // promise a page that is not there.
    return content && content->externalLink();
}

void VQUFeedSocialCardController::openCardLink() {
    const auto content = socialContent();
    if (!content || !content->externalLink()) return;
    // The tap is logged before the hook is looked up, so it is recorded even when no hook is set.
    logExternalRowItemTap(content->externalLink(), "card");
    if (const auto& open = VQUCardPageHooks::current().openExternalLink) open(content->externalLink(), {});
}

bool VQUFeedSocialCardController::cardTableViewDidSelectCardTitle(VQUCardTableView& table, Card card) {
    table.deselectCardTitleRowWithCardIdentifier(card, true);
    // This entry names the part that was tapped and is written with or without a link;
    // openCardLink adds a second entry for the link itself.
    logInternalRowItemTapWithType("feedSocialTitle", "externalLinkPage");
    openCardLink();
    return true;
}

bool VQUFeedSocialCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long row, Row,
                                                                         Card card) {
    table.deselectCardRowAtIndexPath({section, row}, card, true);
    // The footer must be handled before the bounds check below: its index equals the post count,
    // which that check rejects.
    if (isFooterRow(row)) {
        logInternalRowItemTapWithType("feedSocialFooter", "externalLinkPage");
        openCardLink();
        return true;
    }
    const auto all = posts();
    if (row < 0 || row >= static_cast<long>(all.size())) return true;
    const auto& post = all[static_cast<std::size_t>(row)];
    // The post's own address comes first. A blank or missing one, or a null post, leads to the
    // channel's address, and if that has no text either, nothing opens.
    std::optional<std::string> url = post ? post->webURL() : std::nullopt;
    if (!hasText_vqf(url)) {
        const auto channel = firstChannel();
        url = channel ? channel->URL() : std::nullopt;
    }
    if (hasText_vqf(url)) {
        // The hook takes a link object, so the bare address is wrapped in an otherwise empty one.
        auto link = PeravoExternalLink::initWithAttributes({});
        link->setActionURLString(url);
        if (const auto& open = VQUCardPageHooks::current().openExternalLink) open(link, {});
    }
    // Reached with or without an address, so the tap counts even if nothing opened. The row index
    // tells the posts apart, as they share one log name.
    logInternalRowItemTapWithType("feedSocialBody", "externalLinkPage", row);
    return true;
}

bool VQUFeedSocialCardController::cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long row, Row, Card) {
    if (isFooterRow(row)) {
        logInternalRowItemDisplayWithType("feedSocialFooter");
        return true;
    }
    const auto all = posts();
    // This guards the indexing below and comes after the footer case, whose index it would turn
    // away.
    if (row < 0 || row >= static_cast<long>(all.size())) return true;
    const auto& post = all[static_cast<std::size_t>(row)];
    // The post's text goes along with the row index; a null post sends nullopt in its place.
    logInternalRowItemDisplayWithType("feedSocialBody", post ? post->text() : std::nullopt, row);
    return true;
}
