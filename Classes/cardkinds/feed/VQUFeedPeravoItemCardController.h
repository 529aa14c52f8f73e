#pragma once

#include "Classes/cardkinds/feed/VQUFeedCardController.h"

#include <memory>
#include <optional>
#include <string>

class VQFFeedPeravoItemCardContentDataSource;

// The feed artist and album cards: the item's picture (round for an artist) over a blurred copy
// of it, then a footer with its names and, on an album card with a buy link, a store button.
// Every tap opens the item's page. Main thread only.
class VQUFeedPeravoItemCardController : public VQUFeedCardController {
public:
    static constexpr const char* kClassName = "VQUFeedPeravoItemCardController";
    static constexpr const char* kImageRowReuseIdentifier = "PeravoItemFeedImageCardRow";
    static constexpr long kFeedAlbumCardType = 43;

    explicit VQUFeedPeravoItemCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }
    static void install();

    std::shared_ptr<VQFFeedPeravoItemCardContentDataSource> itemContent() const;
    bool maskAdded() const { return maskAdded_; }
    const std::optional<std::string>& titleRowName() const { return titleRowName_; }
    const std::optional<std::string>& bodyRowName() const { return bodyRowName_; }
    const std::optional<std::string>& footerRowName() const { return footerRowName_; }
    // "track", "artist" or "album" for item types 1 to 3.
    static std::optional<std::string> destinationForItemType(std::uint64_t itemType);
    // The store button's tap: logging only, the button opens the store.
    void buy();

    std::shared_ptr<PeravoItem> logGAEventItem() const override;
    void cardWillAppear() override;
    void cardTitleWillAppear() override;

    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }
    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override {
        return 2;
    }
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    std::optional<std::string> cardTableViewCardSpecificRowReuseIdentifierInSection(VQUCardTableView&, long, long,
                                                                                    const VQFCardRowIdentifierPtr&,
                                                                                    const VQFCardIdentifierPtr&) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardTitle(VQUCardTableView&, Card) override { return true; }
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    bool cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewDidSelectCardTitle(VQUCardTableView&, Card) override;
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;

private:
    std::shared_ptr<PeravoItem> item() const;
    void openItem(const std::optional<std::string>& rowName);

    bool maskAdded_ = false;
    std::optional<std::string> titleRowName_;
    std::optional<std::string> bodyRowName_;
    std::optional<std::string> footerRowName_;
};
