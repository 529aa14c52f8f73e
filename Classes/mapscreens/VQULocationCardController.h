#pragma once

#include "Classes/cards/VQUCardController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/system/LocationManager.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/MapGeometry.h"

#include <functional>
#include <memory>
#include <optional>

class PeravoQuery;

// The location card of a track page: where the page's song was identified (song, artist, the
// identified-here line and the place), a spinner while a fresh recognition's place name is
// looked up, or why there is no place (location off, not allowed, not available). A tap opens
// the user's map, asks for location access or opens the application's settings. Main thread.
class VQULocationCardController : public VQUCardController, public platform::LocationManagerDelegate {
public:
    static constexpr const char* kClassName = "VQULocationCardController";
    static constexpr const char* kGeoDecodingCompletionNotification = "kLocationGeoDecodingCompletionNotification";
    static constexpr const char* kIsOMRPageDataKey = "isOMR";
    static constexpr double kRowHeight = 122;
    static constexpr double kMessageWidthInset = 136;
    static constexpr double kMessageHeightExtra = 71;

    enum PreviousPage : int { FreshRecognition = 0, PlaceKnown = 1, NoLocation = 2, Undetermined = 3 };

    // What the card reaches above it: the map screen (user's map = 1) and the system settings.
    struct Hooks {
        std::function<std::shared_ptr<platform::ViewController>(int mapType)> makeMapScreen;
        std::function<void()> openApplicationSettings;
    };
    static void setHooks(Hooks hooks);
    // Registers the card kind (type 21, "location") with the card registries.
    static void install();

    explicit VQULocationCardController(std::shared_ptr<VQFCardContentDataSource> content);
    ~VQULocationCardController() override;
    std::string className() const override { return kClassName; }

    int previousPage() const { return previousPage_; }
    int currentAuthorizationStatus() const { return currentAuthorizationStatus_; }
    bool reverseGeocodingLocation() const { return reverseGeocodingLocation_; }

    void determinePreviousPageType();
    bool canBePresented() override;
    void startCard() override;
    void stopCard() override;
    platform::LocationCoordinate2D trackLocation();
    bool shouldHighlightRow();
    const platform::AttributedString& enableLocationReminderMessage();
    void locationUpdated(const platform::Notification& notification);
    void locationManagerDidChangeAuthorization(platform::LocationManager&, platform::LocationAuthorizationStatus status) override;

    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }
    std::optional<long> cardTableViewNumberOfSectionsInCardWithIdentifier(VQUCardTableView&,
                                                                          const VQFCardIdentifierPtr&) override;
    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override;
    bool cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    bool cardTableViewConfigureCardTitle(VQUCardTableView&, VQUCardTitleConfiguration& title, Card) override;
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double rowWidth, Card) override;
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long, Row, Card) override;
    bool cardTableViewConfigureCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration& separator, long, long, Row,
                                                Card) override;
    bool cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long row, Row, Card card) override;

private:
    std::shared_ptr<PeravoQuery> query() const;
    bool isOMR() const;
    std::optional<std::string> messageKeyForStatus() const;

    int previousPage_ = Undetermined;
    int currentAuthorizationStatus_ = 0;
    bool reverseGeocodingLocation_ = false;
    std::shared_ptr<platform::LocationManager> locationManager_;
    std::optional<platform::AttributedString> reminder_;
};
