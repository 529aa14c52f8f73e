#pragma once

#include "Classes/cardkinds/sidescrolling/VQUSideScrollingCollectionViewDefaultPresenter.h"

#include <memory>
#include <optional>
#include <string>

class PeravoExternalLink;

// Strips of external links in small icon tiles. A tap logs the link, remembers it for the card
// under "<card type>+<card name>" and opens it; a card with "recent_tap_first" shows the
// remembered link first the next time its presenter is made.
class VQUSideScrollingCollectionViewExternalLinksPresenter : public VQUSideScrollingCollectionViewDefaultPresenter {
public:
    static constexpr const char* kClassName = "VQUSideScrollingCollectionViewExternalLinksPresenter";
    static constexpr const char* kCellIdentifier = "CellIdentifierExternalLinkCollectionViewCell";

    VQUSideScrollingCollectionViewExternalLinksPresenter(const ContentPtr& contentDataSource, const ControllerPtr& cardController,
                                                         const ViewControllerPtr& presentingViewController);
    std::string className() const override { return kClassName; }
    static void install();
    // The user-defaults key of a card's remembered tap.
    static std::string rememberedTapKey(const std::optional<std::string>& cardTypeString,
                                        const std::optional<std::string>& cardName);

    std::string logEventBody() const override { return "premiumRow"; }
    std::string logEventTitle() const override { return "card"; }
    std::string logEventFooter() const override { return "card"; }
    std::string logEventViewAll() const override { return "card"; }
    platform::Size cellContentSize() const override { return {80, 80}; }
    void configureCardTitle(VQUCardTitleConfiguration& configuration) override;
    void showCompleteList() override;
    void registerCollectionViewCellClasses(platform::CollectionView& collectionView) override;
    std::string collectionViewCellReuseIdentifierForIndex(long index) override;
    void configureCollectionViewCell(long index, platform::CollectionViewCell& cell) override;
    void didShowCell(long index) override;
    void didTapCell(long index) override;

    std::shared_ptr<PeravoExternalLink> linkAtIndex(long index) const;
    // Logs the tap of the link at the index and remembers it; false for no link there.
    bool logAndRememberTapAtIndex(long index);

protected:
    virtual long iconWidth() const { return 44; }
};
