#pragma once

#include "Classes/Model/VQDItemPresentation.h"
#include "Classes/cards/VQUPeravoItemITMSButton.h"
#include "Classes/pages/PeravoItemListHost.h"
#include "Classes/pages/VQUDarkTableCell.h"

#include "platform/foundation/Date.h"
#include "platform/ui/Label.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoItem;
class PeravoQuery;

// The row of one catalogue item: its host, item and playlist, the store buy button, a text label,
// popularity bars and the selected colour. Row kinds are picked by item type; each kind registers
// its maker under its class name, which is also its reuse identifier. Main thread.
class VQUPeravoTableCell : public VQUDarkTableCell {
public:
    static constexpr const char* kClassName = "VQUPeravoTableCell";
    using Maker = std::function<std::shared_ptr<VQUPeravoTableCell>(const std::weak_ptr<PeravoItemListHost>&)>;

    explicit VQUPeravoTableCell(std::weak_ptr<PeravoItemListHost> host, std::string reuseIdentifier = kClassName,
                                platform::TableViewCellStyle style = platform::TableViewCellStyle::Default);
    std::string className() const override { return kClassName; }
    static std::shared_ptr<VQUPeravoTableCell> initWithItemListHost(std::weak_ptr<PeravoItemListHost> host) {
        return create<VQUPeravoTableCell>(std::move(host));
    }

    // The row kinds: class names by item type (none for types without a row), the class for an
    // item (a station is a web site drawn by its own row), and the reuse identifier of a type.
    static std::optional<std::string> cellClassForType(std::uint64_t type);
    static std::optional<std::string> cellClassForItem(const PeravoItem& item);
    static std::optional<std::string> reuseIdentifierForType(std::uint64_t type);
    static void registerCellMaker(const std::string& className, Maker maker, double preferredHeight = 61);
    // Registers Row under its class name, made by its initWithItemListHost.
    template <class Row>
    static void registerRowKindOf(double preferredHeight) {
        registerCellMaker(
            Row::kClassName,
            [](const std::weak_ptr<PeravoItemListHost>& host) -> std::shared_ptr<VQUPeravoTableCell> {
                return Row::initWithItemListHost(host);
            },
            preferredHeight);
    }
    // The registered kind's preferred height; a kind without a row is drawn at this class's 61.
    static double preferredHeightForClass(const std::string& className);
    static bool hasCellMaker(const std::string& className);
    // A row of the item's kind; a plain row showing the item's title when its kind has no row.
    static std::shared_ptr<VQUPeravoTableCell> makeCellForItem(const PeravoItem& item,
                                                               const std::weak_ptr<PeravoItemListHost>& host);
    static std::shared_ptr<VQUPeravoTableCell> makeCellOfClass(const std::string& className,
                                                               const std::weak_ptr<PeravoItemListHost>& host);
    static void resetForTesting();

    const std::shared_ptr<PeravoItem>& item() const { return item_; }
    virtual void setItem(const std::shared_ptr<PeravoItem>& item);
    void setItem(const std::shared_ptr<PeravoItem>& item, bool visible) {
        isVisible_ = visible;
        setItem(item);
    }
    // Rows that show a stored search as a whole (pending, results) take it here.
    virtual void setQuery(const std::shared_ptr<PeravoQuery>& query) { (void)query; }
    const std::vector<std::shared_ptr<PeravoItem>>& list() const { return list_; }
    void setItems(std::vector<std::shared_ptr<PeravoItem>> list) { list_ = std::move(list); }
    std::shared_ptr<PeravoItemListHost> itemListHost() const { return host_.lock(); }
    VQDItemPresentation& itemPresentation() { return itemPresentation_; }

    bool isVisible() const { return isVisible_; }
    bool isPopularityEnabled() const { return isPopularityEnabled_; }
    void setIsPopularityEnabled(bool enabled);
    bool isBuyButtonSupported() const { return isBuyButtonSupported_; }
    void setIsBuyButtonSupported(bool supported);
    bool isLabelSupported() const { return isLabelSupported_; }
    unsigned popularity() const { return popularity_; }
    void setPopularity(unsigned count);
    const std::optional<platform::Date>& searchTime() const { return searchTime_; }
    void setSearchTime(std::optional<platform::Date> time) { searchTime_ = time; }
    const std::shared_ptr<VQUPeravoItemITMSButton>& buyButton() const { return buyButton_; }
    const std::shared_ptr<platform::ImageView>& popularityView() const { return popularityView_; }
    const std::shared_ptr<platform::Label>& label() const { return label_; }
    long index() const { return index_; }
    void setIndex(long index) { index_ = index; }
    void setLogGAEventItemID(std::optional<std::string> id, std::optional<std::string> type) {
        logGAEventItemID_ = std::move(id);
        logGAEventItemIDType_ = std::move(type);
    }
    const std::optional<std::string>& logGAEventItemID() const { return logGAEventItemID_; }
    const std::optional<std::string>& logGAEventItemIDType() const { return logGAEventItemIDType_; }

    // The row was tapped: its action, then the host selects it.
    virtual void pressedCell(const platform::IndexPath& indexPath);
    virtual void handleCellWasPressed(VQUPeravoTableCell& cell) { (void)cell; }
    void setEditing(bool editing, bool animated) override;
    bool canProcessButtonActions() const { return canProcessButtonActions_; }
    bool peravoItemButtonCanProcessButtonAction() const { return canProcessButtonActions_; }

    bool supportsImageProgress() const override { return false; }
    void doSubviewLayout() override;
    void prepareForReuse() override;

protected:
    void setup() override;
    void setupSubviews() override;
    // Pushes the page of the row's item onto the host screen's navigation stack.
    void pushItemPage();
    void setIsBuyButtonSupportedAtSetup(bool supported) { isBuyButtonSupported_ = supported; }
    void setIsPopularityEnabledAtSetup(bool enabled) { isPopularityEnabled_ = enabled; }
    void setIsLabelSupportedAtSetup(bool supported) { isLabelSupported_ = supported; }
    void setVisible(bool visible) { isVisible_ = visible; }

private:
    std::shared_ptr<PeravoItem> item_;
    std::vector<std::shared_ptr<PeravoItem>> list_;
    std::weak_ptr<PeravoItemListHost> host_;
    VQDItemPresentation itemPresentation_;
    bool isVisible_ = true;
    bool isPopularityEnabled_ = true;
    bool isBuyButtonSupported_ = false;
    bool isLabelSupported_ = true;
    unsigned popularity_ = 0;
    std::optional<platform::Date> searchTime_;
    std::shared_ptr<VQUPeravoItemITMSButton> buyButton_;
    std::shared_ptr<platform::ImageView> popularityView_;
    std::shared_ptr<platform::Label> label_;
    bool canProcessButtonActions_ = true;
    long index_ = 0;
    std::optional<std::string> logGAEventItemID_;
    std::optional<std::string> logGAEventItemIDType_;
};
