#include "platform/data/FetchedResultsController.h"
#include "platform/data/PersistentStoreCoordinator.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

std::shared_ptr<ManagedObjectModel> fetchedShelfModel() {
    auto item = std::make_shared<EntityDescription>("Item",
                                                    std::vector<AttributeDescription>{{"name", AttributeType::String},
                                                                                      {"rank", AttributeType::Integer32},
                                                                                      {"group", AttributeType::String}},
                                                    std::vector<RelationshipDescription>{});
    return std::make_shared<ManagedObjectModel>(std::vector<std::shared_ptr<const EntityDescription>>{item});
}

struct RecordedFetchChange {
    std::string what;
    long fromSection = -1, fromRow = -1, toSection = -1, toRow = -1;
    bool operator==(const RecordedFetchChange&) const = default;
};

class RecordingFetchDelegate : public FetchedResultsControllerDelegate {
public:
    void controllerWillChangeContent(FetchedResultsController&) override { log.push_back({"will"}); }
    void controllerDidChangeSection(FetchedResultsController&, const FetchedResultsSectionInfo& info, std::size_t index,
                                    FetchedResultsChangeType type) override {
        log.push_back({"section " + info.name + " " + std::to_string(static_cast<unsigned>(type)), static_cast<long>(index)});
    }
    void controllerDidChangeObject(FetchedResultsController&, const std::shared_ptr<ManagedObject>&,
                                   std::optional<FetchedResultsIndexPath> from, FetchedResultsChangeType type,
                                   std::optional<FetchedResultsIndexPath> to) override {
        log.push_back({"object " + std::to_string(static_cast<unsigned>(type)), from ? from->section : -1, from ? from->row : -1,
                       to ? to->section : -1, to ? to->row : -1});
    }
    void controllerDidChangeContent(FetchedResultsController&) override { log.push_back({"did"}); }
    std::vector<RecordedFetchChange> log;
};

class FetchedResultsControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        coordinator = std::make_shared<PersistentStoreCoordinator>(fetchedShelfModel());
        ASSERT_TRUE(coordinator->addPersistentStore(PersistentStore::kSQLiteStoreType, env.dataRoot() / "Items.sqlite", {}));
        context = ManagedObjectContext::create(ManagedObjectContext::ConcurrencyType::Confinement);
        context->setPersistentStoreCoordinator(coordinator);
    }
    std::shared_ptr<ManagedObject> add(ManagedObjectContext& into, const std::string& name, int rank, const std::string& group) {
        auto item = into.insertNewObjectForEntityForName("Item");
        item->setValueForKey(Value(name), "name");
        item->setValueForKey(Value(rank), "rank");
        item->setValueForKey(Value(group), "group");
        return item;
    }
    std::unique_ptr<FetchedResultsController> controller(std::size_t limit = 0) {
        FetchRequest request("Item");
        request.sortDescriptors = {{"group", true}, {"rank", false}};
        request.fetchLimit = limit;
        auto made = std::make_unique<FetchedResultsController>(request, context, std::string("group"));
        made->setDelegate(delegate);
        return made;
    }
    static std::vector<std::string> shape(FetchedResultsController& frc) {
        std::vector<std::string> out;
        for (const auto& section : frc.sections()) {
            std::string line = section.name + ":";
            for (const auto& object : section.objects) line += " " + object->valueForKey("name").string();
            out.push_back(line);
        }
        return out;
    }

    TestEnvironment env;
    std::shared_ptr<PersistentStoreCoordinator> coordinator;
    std::shared_ptr<ManagedObjectContext> context;
    std::shared_ptr<RecordingFetchDelegate> delegate = std::make_shared<RecordingFetchDelegate>();
};

} // namespace

TEST_F(FetchedResultsControllerTest, SectionsFollowTheKeyPathInSortOrderAndTheLimitCuts) {
    add(*context, "a1", 1, "a");
    add(*context, "b5", 5, "b");
    add(*context, "a3", 3, "a");
    add(*context, "b2", 2, "b");
    ASSERT_TRUE(context->save());

    auto all = controller();
    ASSERT_TRUE(all->performFetch());
    EXPECT_EQ(shape(*all), (std::vector<std::string>{"a: a3 a1", "b: b5 b2"}));
    EXPECT_EQ(all->objectAtIndexPath({1, 0})->valueForKey("name").string(), "b5");
    EXPECT_EQ(all->objectAtIndexPath({1, 2}), nullptr);
    EXPECT_EQ(all->objectAtIndexPath({2, 0}), nullptr);
    EXPECT_EQ(all->objectAtIndexPath({-1, 0}), nullptr);
    auto b2 = all->objectAtIndexPath({1, 1});
    EXPECT_EQ(all->indexPathForObject(*b2), (FetchedResultsIndexPath{1, 1}));

    auto top = controller(3);
    ASSERT_TRUE(top->performFetch());
    EXPECT_EQ(shape(*top), (std::vector<std::string>{"a: a3 a1", "b: b5"}));
}

TEST_F(FetchedResultsControllerTest, WithoutSectionsOnlyTheAskedBatchIsFilled) {
    for (int i = 0; i < 7; ++i) add(*context, "n" + std::to_string(i), i, "g");
    ASSERT_TRUE(context->save());
    context->reset();
    FetchRequest request("Item");
    request.sortDescriptors = {{"rank", true}};
    FetchedResultsController frc(request, context);
    frc.setFetchBatchSize(3);
    ASSERT_TRUE(frc.performFetch());
    auto objects = frc.fetchedObjects();
    ASSERT_EQ(objects.size(), 7u);
    for (const auto& object : objects) EXPECT_TRUE(object->isFault());
    ASSERT_TRUE(frc.objectAtIndexPath({0, 4}));
    std::vector<bool> faults;
    for (const auto& object : objects) faults.push_back(object->isFault());
    EXPECT_EQ(faults, (std::vector<bool>{true, true, true, false, false, false, true}));
}

TEST_F(FetchedResultsControllerTest, OwnAndMergedSavesReachTheDelegateAsChanges) {
    auto a1 = add(*context, "a1", 1, "a");
    add(*context, "b1", 1, "b");
    ASSERT_TRUE(context->save());
    auto frc = controller();
    ASSERT_TRUE(frc->performFetch());

    // Own save: a new section and a row in it, then an update of a row.
    add(*context, "c1", 1, "c");
    ASSERT_TRUE(context->save());
    EXPECT_EQ(delegate->log,
              (std::vector<RecordedFetchChange>{{"will"}, {"section c 1", 2}, {"object 1", -1, -1, 2, 0}, {"did"}}));
    delegate->log.clear();
    a1->setValueForKey(Value(9), "rank");
    ASSERT_TRUE(context->save());
    EXPECT_EQ(delegate->log, (std::vector<RecordedFetchChange>{{"will"}, {"object 4", 0, 0, 0, 0}, {"did"}}));
    delegate->log.clear();

    // Another context deletes a row; the owner merges the save and processes it.
    auto other = ManagedObjectContext::create(ManagedObjectContext::ConcurrencyType::Confinement);
    other->setPersistentStoreCoordinator(coordinator);
    FetchRequest everyB("Item");
    everyB.predicate = *Predicate::predicateWithFormat("group == %@", {Value("b")});
    auto found = other->executeFetchRequest(everyB);
    ASSERT_TRUE(found && found->size() == 1);
    other->deleteObject(found->front());
    Dictionary saved;
    auto token = NotificationCenter::defaultCenter().addObserver(NSManagedObjectContextDidSaveNotification, other.get(),
                                                                 [&](const Notification& n) { saved = n.userInfo; });
    ASSERT_TRUE(other->save());
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_TRUE(delegate->log.empty()); // not merged yet
    context->mergeChangesFromContextDidSaveNotification({NSManagedObjectContextDidSaveNotification, other.get(), saved});
    frc->processChanges(saved);
    EXPECT_EQ(delegate->log,
              (std::vector<RecordedFetchChange>{{"will"}, {"section b 2", 1}, {"object 2", 1, 0, -1, -1}, {"did"}}));
    EXPECT_EQ(shape(*frc), (std::vector<std::string>{"a: a1", "c: c1"}));
}
