#pragma once

#include "Classes/cardkinds/item/VQUItemHeaderInfoCardRowInterface.h"
#include "Classes/cards/VQUCardController.h"
#include "platform/ui/AttributedString.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoItem;
class VQFTag;

// What the track, artist and album header cards share: one item header row as row 0, no
// highlight, zero edge gaps on a clear background, the tag ribbon on the top-right corner, the
// favourite confirmation and the share of the page's item. Main thread only.
class VQUItemHeaderCardController : public VQUCardController {
public:
    using VQUCardController::VQUCardController;

    // The header row comes with its own issue; until its class is installed the card is left out.
    bool canBePresented() override;
    void customizeAppearanceDescriptor(VQUCardAppearanceDescriptor& descriptor) override;
    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }

    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override;
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    std::optional<bool> cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;

    // Fills the header row; the table's preparation of row 0 calls it.
    virtual void prepareHeaderRow(VQUCardRow& row, VQUItemHeaderInfoCardRowInterface& header) = 0;
    virtual void itemHeaderInfoCardRowDidSelectItem(VQUItemHeaderInfoCardRowInterface& row, long item) = 0;
    // Asks to add the item when the row's favourite button is off, else to remove it.
    void handleBookmarksButton(VQUItemHeaderInfoCardRowInterface& row);

    // The texts of the subtitle lines: white at 60% in HelveticaNeue 14; a tappable name in
    // HelveticaNeue-Medium 16 of colour class 12; a plain name in HelveticaNeue-Light (16 unless
    // another size class is given) of the attribution colour.
    static platform::AttributedString greyText(const std::string& text);
    static platform::AttributedString linkText(const std::string& text);
    static platform::AttributedString plainText(const std::string& text, int sizeClass = 6);

protected:
    // Taps on the row reach itemHeaderInfoCardRowDidSelectItem while the card lives.
    void takeRowTaps(VQUItemHeaderInfoCardRowInterface& header);
    // The content's header tag as a ribbon 20 points above the row's top-right corner.
    void placeHeaderTag(VQUCardRow& row, const std::shared_ptr<VQFTag>& tag);
    // The subtitle lines (none collapses a line), the favourite button's card name and the ribbon.
    void finishHeaderRow(VQUCardRow& row, VQUItemHeaderInfoCardRowInterface& header,
                         std::optional<platform::AttributedString> primary, std::optional<platform::AttributedString> secondary,
                         const std::shared_ptr<VQFTag>& tag);
    // Shares the item with the page's share texts, as tapped on the share icon.
    void shareItem(const std::shared_ptr<PeravoItem>& item);
    // Pushes the list page of the item's artists, titled when asked.
    void pushArtistListPage(std::vector<std::shared_ptr<PeravoItem>> artists, bool titled);
    // Pushes the biography or review page of the map's page name about the item, with the
    // page's name (when given) and analytics values.
    struct TextPage {
        std::string mapPageName;
        std::optional<std::string> pageName, identity, itemID, itemIDType;
    };
    void pushTextPage(const TextPage& request, const std::shared_ptr<PeravoItem>& item);
};
