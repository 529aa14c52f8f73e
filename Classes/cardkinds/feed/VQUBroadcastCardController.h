/*
 * Declares a controller that is both data source and delegate of its own card, so the table asks
 * one object for the row and tells the same object about taps. The card has a fixed shape of one
 * row, 60 high. The content is kept by the base class, and station() looks the station up there.
 */
#pragma once

#include "Classes/cards/VQUCardController.h"

#include <functional>
#include <memory>

class PeravoWebSite;
class VQFBroadcastCardContentDataSource;

// The broadcast card: one radio station in a station row; a tap opens the station's screen.
// Main thread only.
class VQUBroadcastCardController : public VQUCardController {
public:
    static constexpr const char* kClassName = "VQUBroadcastCardController";
    static constexpr const char* kFallbackImageName = "ios7_no-radio-image-cardradio";

    explicit VQUBroadcastCardController(std::shared_ptr<VQFCardContentDataSource> content)
        : VQUCardController(std::move(content)) {}
    std::string className() const override { return kClassName; }
    // Call it before broadcast cards are built: the factory is registered only here, under
    // kClassName, and not at start-up.
    static void install();
    // Opens the station's info screen; the screen's area installs it.
    static void setOpenStationHandler(std::function<void(const std::shared_ptr<PeravoWebSite>&)> handler);

    // Null when the content is of another kind or holds no station.
    std::shared_ptr<PeravoWebSite> station() const;
    void cardWillAppear() override;
    std::shared_ptr<PeravoItem> logGAEventItemForRow(long row) const override;
    // shared_from_this needs a controller already owned by a shared_ptr, which make_shared in
    // install provides. cardDelegate returns a plain pointer, which must not be used after the
    // controller is gone.
    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }

    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override {
        return 1;
    }
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override {
        return 60.0;
    }
    bool cardTableViewConfigureCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&, long, long, Row,
                                                Card) override;
    bool cardTableViewConfigureSponsorCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&, Card) override;
    bool cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
};
