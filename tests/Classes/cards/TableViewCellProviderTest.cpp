/*
 * Checks a provider that turns data objects into table cells. The base class makes no cell and
 * answers height 0, while a subclass overrides the form that also takes a visibility flag. The
 * second test covers ownership: the provider keeps its table alive but not its delegate.
 */
#include "Classes/cards/VQUTableViewCellProvider.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Overriding the two-argument form hides the one-argument overload in this class, so that one has
// to be called through a base reference.
struct TextProvider : VQUTableViewCellProvider {
    using VQUTableViewCellProvider::VQUTableViewCellProvider;
    std::vector<bool> visibleFlags;
    TableViewCellPtr configuredCellForObject(const std::shared_ptr<void>& object, bool visible) override {
        visibleFlags.push_back(visible);
        auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "text");
        // The cast is unchecked, so the objects passed in must be std::string.
        cell->textLabel()->setText(*std::static_pointer_cast<std::string>(object));
        return cell;
    }
};

struct CellProviderOwner : VQUTableViewCellProviderDelegate {
    std::shared_ptr<ViewController> controller = std::make_shared<ViewController>();
    std::shared_ptr<ViewController> viewControllerForCellProvider(VQUTableViewCellProvider&) override { return controller; }
};

} // namespace

TEST(TableViewCellProviderTest, BaseMakesNothingAndSubclassesAreReachedThroughTheVisibleForm) {
    auto table = std::make_shared<TableView>();
    VQUTableViewCellProvider base(table);
    auto object = std::make_shared<std::string>("row");
    EXPECT_FALSE(base.configuredCellForObject(object));
    EXPECT_EQ(base.cellHeightForObject(object), 0);

    TextProvider provider(table);
    VQUTableViewCellProvider& asBase = provider;
    auto cell = asBase.configuredCellForObject(object);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(), "row");
    // The one-argument form forwards to the override with visible set to true.
    EXPECT_EQ(provider.visibleFlags, (std::vector<bool>{true}));
}

TEST(TableViewCellProviderTest, KeepsItsTableAndOnlyLooksAtItsDelegate) {
    std::weak_ptr<TableView> weakTable;
    auto owner = std::make_shared<CellProviderOwner>();
    // The table is handed over as a temporary, which leaves the provider as its only owner; the
    // weak pointer can therefore show when it is released.
    auto provider = std::make_unique<VQUTableViewCellProvider>(std::make_shared<TableView>());
    weakTable = provider->tableView();
    provider->setDelegate(owner);
    EXPECT_FALSE(weakTable.expired());
    EXPECT_EQ(provider->delegate()->viewControllerForCellProvider(*provider), owner->controller);
    owner.reset();
    EXPECT_FALSE(provider->delegate()) << "a delegate that went away is not called";
    provider.reset();
    EXPECT_TRUE(weakTable.expired());
}
