/*
 * Adds cards of the client's own making to a page once it has loaded. build copies the request's
 * defaults into the page before it is handed out, and cardPageControllerDidUpdatePage later has
 * cardsToInsert turn them into insertion requests, which go to the base class in one batch.
 * Setters called after that batch has gone in don't change its cards.
 */
#include "Classes/cardkinds/pages/VQUCustomListPageViewController.h"

#include "Classes/cards/VQFCardContentDataSource.h"
#include "Classes/cards/VQFCardContentDataSourceRegistry.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/cards/VQUPageRequest.h"

std::shared_ptr<platform::ViewController> VQUCustomListPageViewController::build(const VQUPageRequest& request) {
    auto page = std::make_shared<VQUCustomListPageViewController>(request.templatePath, request.fetchURL, request.pageName,
                                                                  request.shouldDoServerUpdate, request.showBannerAd);
    page->setDefaultCardType(request.defaultCardType);
    page->setDefaultCardTypeVariant(request.defaultCardTypeVariant);
    page->setDefaultCardName(request.defaultCardName);
    // A negative line count becomes 0 before the cast, since -1 cast straight to std::uint64_t
    // would turn into 18446744073709551615. The maximum below is clamped the same way.
    page->setDefaultCardSubtitleMinLines(std::uint64_t(std::max<std::int64_t>(0, request.defaultCardSubtitleMinLines)));
    page->setDefaultCardSubtitleMaxLines(std::uint64_t(std::max<std::int64_t>(0, request.defaultCardSubtitleMaxLines)));
    if (request.title) page->setPageData(*request.title, "page_title");
    return page;
}

std::vector<VQUInsertCardConfig> VQUCustomListPageViewController::cardsToInsert() {
    std::vector<VQUInsertCardConfig> requests;
    if (pageDataForKey("mast_head").has_value()) {
        if (auto image = VQFCardContentDataSourceRegistry::makeWithClassName("VQFImageCardContentDataSource")) {
            image->initWithXMLAttributes({{"name", platform::Value("image_card")}, {"border", platform::Value("to_edge")}});
            requests.push_back({"image_card", image, 0});
        }
    }
    // The list is made only for a type string the page data source maps to a non-zero type. With
    // no type, an empty one or an unknown one, the result holds the image at most.
    if (defaultCardType_ && !defaultCardType_->empty() &&
        VQFPageContentDataSource::cardTypeWithCardTypeString(defaultCardType_) != 0) {
        platform::Dictionary attributes{
            {"border", platform::Value("to_edge")},
            {"subtitle_min_lines", platform::Value(std::to_string(defaultCardSubtitleMinLines_))},
            {"subtitle_max_lines", platform::Value(std::to_string(defaultCardSubtitleMaxLines_))},
        };
        // Unset options leave their key out of the attributes altogether, so the data source can
        // tell a missing value from an empty one.
        if (defaultCardName_) attributes["name"] = platform::Value(*defaultCardName_);
        if (defaultCardTypeVariant_) attributes["type_variant"] = platform::Value(*defaultCardTypeVariant_);
        if (listUpdateURL_) attributes["list_update_url"] = platform::Value(*listUpdateURL_);
        if (shouldDoServerUpdate()) attributes["title"] = platform::Value(std::string());
        if (auto list = VQFCardContentDataSourceRegistry::makeWithClassName("VQFListCardContentDataSource")) {
            list->initWithXMLAttributes(attributes);
            // The index is the size before this push: 1 when the image went in at 0, else 0.
            requests.push_back({*defaultCardType_, list, requests.size()});
        }
    }
    return requests;
}

void VQUCustomListPageViewController::cardPageControllerDidUpdatePage() {
    VQUGenericPageViewController::cardPageControllerDidUpdatePage();
    // Other update states leave here, so a later update doesn't insert the same cards again.
    if (pageUpdateState() != 1) return;
    auto requests = cardsToInsert();
    if (requests.empty()) return;
    insertCardsWithConfigurations(std::move(requests));
    // Called after the insertion because it takes the colour of the last card container.
    changeTableViewBackgroundColorToCardBackgroundColor();
}
