#pragma once

#include "Classes/cards/VQUCardController.h"
#include "platform/foundation/NotificationCenter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class PeravoExternalLink;
class VQUAccountCardContentDataSource;
class VQUAccountCardRow;

// The account card (type 56): works out the sign-in state each time it is needed, picks that
// state's links, counts the stored searches and bookmarks and drives its one row. Main thread.
class VQUAccountCardController : public VQUCardController {
public:
    static constexpr const char* kClassName = "VQUAccountCardController";
    static constexpr double kRebuildDelay = 0.5;

    // What the card reads of the stores and accounts, and where its taps lead; installed by the
    // areas that own them. Missing entries read as none, 0 or "never signed in".
    struct Hooks {
        std::function<long()> numberOfSearches;
        std::function<long()> numberOfBookmarks;
        std::function<int()> lastSignInMethod; // 0 none, 1 social sign-in, 2 e-mail
        std::function<std::string()> accountName;
        std::function<bool()> isFacebookAuthorized;
        std::function<std::optional<std::string>()> profileImageURL;
        std::function<void(bool favourites)> openHistory;
        std::function<void()> openSettings;
    };
    static void setHooks(Hooks hooks);
    static Hooks hooks();
    static void install();

    explicit VQUAccountCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }

    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }
    // Its row keeps the status bar's height free above its content.
    bool fillsTopOfScreen() const override { return true; }

    bool isSignedIn() const;
    std::shared_ptr<PeravoExternalLink> currentExternalLink() const;
    std::shared_ptr<PeravoExternalLink> currentCTAExternalLink() const;
    bool shouldHideSearchesFavorites() const;
    void configureRow(VQUAccountCardRow& row);

    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override {
        return 1;
    }
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long, Row, Card) override;
    bool cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long section, long row, Row, Card card) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double rowWidth, Card) override;

    // The stores' contents changed: the visible row is logged and configured again.
    void asyncTableViewDataSourceDidChangeContent();
    // The sign-in state changed: the card reloads after a short delay.
    void accountControllerIsLoggedInChanged();

    // The display logging of the current state (with the settings button's on a new display).
    void logDisplays(bool withSettings);
    // A tap on the row: follows the state's link and logs it; nothing without a handler.
    void tapRow();

private:
    std::shared_ptr<VQUAccountCardContentDataSource> accountContent() const;

    platform::ScopedObserver foregroundObserver_;
    platform::ScopedObserver loggedInObserver_; // a sign-in or sign-out rebuilds the card
};
