/*
 * Finds the album behind a review card, supplies its review as the quoted text, opens the full
 * review page and builds that page's HTML. The instance methods reach the album through album(),
 * while reviewHTMLForAlbum is static and works from the album it is given.
 */
#include "Classes/cardkinds/pages/VQUAlbumReviewCardController.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/cardkinds/item/VQUItemCardHooks.h"
#include "Classes/cards/VQFCardContentDataSource.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUItemTextHTML.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQViewController.h"
#include "platform/ui/NavigationController.h"

void VQUAlbumReviewCardController::install() {
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            return std::make_shared<VQUAlbumReviewCardController>(content);
        });
}

std::string VQUAlbumReviewCardController::reviewHTMLForAlbum(const PeravoAlbum& album, bool makeAlbumNameTappable) {
    using H = VQUItemTextHTML;
    // The label and date are joined before escaping; without a date the label still appears.
    const std::string release =
        H::escapedText(VQULocalizedString::albumReviewReleasedDateLabelStringKey() + " " + album.releaseDate().value_or(""));
    const std::string name = H::escapedText(album.name().value_or(""));
    const std::string artistName = H::escapedText(album.artistName().value_or(""));
    // The id is percent-encoded for the query and the name escaped for the text, as each lands in
    // a different part of the link.
    const std::string namePart =
        makeAlbumNameTappable ? "<a href=\"?al=" + H::percentEncoded(album.albumId().value_or("")) + "\">" + name + "</a>" : name;
    const std::string artistPart =
        makeAlbumNameTappable ? "<a href=\"?ar=" + H::percentEncoded(album.artistId().value_or("")) + "\">" + artistName + "</a>"
                              : artistName;
    // The short-link text wins whenever it is set; review() is the fallback.
    const auto text = album.reviewShortLinks() ? album.reviewShortLinks() : album.review();
    // The values are listed in the order of the template's slots, so a change to either must be
    // matched in the other. Links are rewritten last, over the filled page.
    return H::withOwnLinks(H::filledTemplate(
        H::templateNamed("album"), {namePart, artistPart, release, H::withParagraphClass(text.value_or(""), "review")}));
}

std::shared_ptr<PeravoAlbum> VQUAlbumReviewCardController::album() const {
    const auto content = contentDataSource();
    // Gives null both without content and when the item in context is not an album.
    return content ? std::dynamic_pointer_cast<PeravoAlbum>(content->albumInContext(nullptr)) : nullptr;
}

std::optional<std::string> VQUAlbumReviewCardController::quotedText() const {
    const auto a = album();
    return a ? a->review() : std::nullopt;
}

void VQUAlbumReviewCardController::showWholeText() {
    const auto a = album();
    // Nothing opens for a missing or empty review.
    if (!a || !a->review() || a->review()->empty()) return;
    auto page = VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName("album_review_page", {});
    if (!page) return;
    // The page gets its album and log identity before the push, so they are in place when it is
    // shown.
    if (const auto& setItem = VQUItemCardHooks::current().setReviewPageItem) setItem(page, a);
    // Only pages of this controller type take a name; others are still shown.
    if (auto named = std::dynamic_pointer_cast<VQViewController>(page)) named->setPageName(std::string("review"));
    setLogGAEventPageIdentity(*page, std::string("albumReview"));
    setLogPageItemID(*page, a->albumId());
    setLogPageItemIDType(*page, std::string("album"));
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}
