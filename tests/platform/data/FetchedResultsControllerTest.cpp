/*
 * Runs FetchedResultsController against a SQLite store and checks the sections and rows it shows
 * and the changes it reports. The fixture opens the store and a context, then add() inserts rows,
 * controller() builds either a whole list or a window read in batches, and shape() turns what it
 * shows into text. Saves travel the other way, through the controller to a delegate that logs each
 * callback as a plain record. The tests save before they fetch, and clear the log between the
 * saves they check because it only grows.
 */
#include "platform/data/FetchedResultsController.h"
#include "platform/data/PersistentStoreCoordinator.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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

// One callback flattened to text and numbers, so a whole log can be compared with a literal list,
// order included. An index of -1 means the callback gave no such position.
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
        // The number is the change type: in the logs below 1 is an insert, 2 a delete, 3 a move
        // and 4 an update. The section's index goes into fromSection even when the section is new,
        // so a new third section c reads {"section c 1", 2}.
        log.push_back({"section " + info.name + " " + std::to_string(static_cast<unsigned>(type)), static_cast<long>(index)});
    }
    void controllerDidChangeObject(FetchedResultsController&, const std::shared_ptr<ManagedObject>&,
                                   std::optional<FetchedResultsIndexPath> from, FetchedResultsChangeType type,
                                   std::optional<FetchedResultsIndexPath> to) override {
        // An insert has no old place and a delete no new one; the missing side is logged as -1,
        // -1.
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
        // A failed assertion here ends SetUp, and googletest then skips the test body, so no test
        // runs without its store.
        ASSERT_TRUE(coordinator->addPersistentStore(PersistentStore::kSQLiteStoreType, env.dataRoot() / "Items.sqlite", {}));
        context = ManagedObjectContext::create(ManagedObjectContext::ConcurrencyType::Confinement);
        context->setPersistentStoreCoordinator(coordinator);
    }
    // Only inserts: nothing reaches the store until the caller saves the context passed in.
    std::shared_ptr<ManagedObject> add(ManagedObjectContext& into, const std::string& name, int rank, const std::string& group) {
        auto item = into.insertNewObjectForEntityForName("Item");
        item->setValueForKey(Value(name), "name");
        item->setValueForKey(Value(rank), "rank");
        item->setValueForKey(Value(group), "group");
        return item;
    }
    // Windowed: sections counted in the store, rows read `batch` at a time.
    std::unique_ptr<FetchedResultsController> controller(std::size_t limit = 0, std::size_t batch = 0, bool groupsUp = true) {
        FetchRequest request("Item");
        // The group has to sort first so that the rows of one section lie together; within a
        // section the highest rank comes first.
        request.sortDescriptors = {{"group", groupsUp}, {"rank", false}};
        request.fetchLimit = limit;
        auto made = std::make_unique<FetchedResultsController>(request, context, std::string("group"));
        // A batch size together with a grouping is what the tests expect to make a window. The
        // grouping returns the group unchanged, so section names match those of the whole list.
        if (batch) {
            made->setFetchBatchSize(batch);
            made->setSectionGrouping("group", [](const Value& group) { return group.string(); });
        }
        // All controllers made here share the fixture's delegate; a test that compares two logs
        // must give one of them its own.
        made->setDelegate(delegate);
        return made;
    }
    // Gives one line per section, such as "a: a3 a1". It asks for every row in order, so on a
    // window it also has an effect: batches are read as it goes and early ones are let go, leaving
    // the last ones read.
    static std::vector<std::string> shape(FetchedResultsController& frc) {
        std::vector<std::string> out;
        for (std::size_t s = 0; s < frc.sections().size(); ++s) {
            std::string line = frc.sections()[s].name + ":";
            for (std::size_t r = 0; r < frc.sections()[s].numberOfObjects(); ++r) {
                auto object = frc.objectAtIndexPath({static_cast<long>(s), static_cast<long>(r)});
                line += " " + (object ? object->valueForKey("name").string() : std::string("<none>"));
            }
            out.push_back(line);
        }
        return out;
    }

    // Declared first and so destroyed last, after the context and coordinator members that use the
    // store under its root.
    TestEnvironment env;
    std::shared_ptr<PersistentStoreCoordinator> coordinator;
    std::shared_ptr<ManagedObjectContext> context;
    std::shared_ptr<RecordingFetchDelegate> delegate = std::make_shared<RecordingFetchDelegate>();
};

} // namespace

TEST_F(FetchedResultsControllerTest, SectionsFollowTheKeyPathInSortOrderAndTheLimitCuts) {
    // Inserted out of order, so the expected order can come only from the sort descriptors.
    add(*context, "a1", 1, "a");
    add(*context, "b5", 5, "b");
    add(*context, "a3", 3, "a");
    add(*context, "b2", 2, "b");
    ASSERT_TRUE(context->save());

    auto all = controller();
    ASSERT_TRUE(all->performFetch());
    EXPECT_EQ(shape(*all), (std::vector<std::string>{"a: a3 a1", "b: b5 b2"}));
    EXPECT_EQ(all->objectAtIndexPath({1, 0})->valueForKey("name").string(), "b5");
    // Section b has rows 0 and 1 and there are two sections, so these three paths lie just past
    // the rows, just past the sections and below zero. Each gives null.
    EXPECT_EQ(all->objectAtIndexPath({1, 2}), nullptr);
    EXPECT_EQ(all->objectAtIndexPath({2, 0}), nullptr);
    EXPECT_EQ(all->objectAtIndexPath({-1, 0}), nullptr);
    auto b2 = all->objectAtIndexPath({1, 1});
    EXPECT_EQ(all->indexPathForObject(*b2), (FetchedResultsIndexPath{1, 1}));

    // The limit counts rows across sections: a3, a1 and b5 make three, which drops b2 but keeps
    // section b.
    auto top = controller(3);
    ASSERT_TRUE(top->performFetch());
    EXPECT_EQ(shape(*top), (std::vector<std::string>{"a: a3 a1", "b: b5"}));
}

TEST_F(FetchedResultsControllerTest, WithoutSectionsOnlyTheAskedBatchIsFilled) {
    for (int i = 0; i < 7; ++i) add(*context, "n" + std::to_string(i), i, "g");
    ASSERT_TRUE(context->save());
    // Forgets the seven objects just inserted, which are filled; the check for faults below needs
    // the fetch to start without them.
    context->reset();
    FetchRequest request("Item");
    request.sortDescriptors = {{"rank", true}};
    FetchedResultsController frc(request, context);
    frc.setFetchBatchSize(3);
    ASSERT_TRUE(frc.performFetch());
    auto objects = frc.fetchedObjects();
    ASSERT_EQ(objects.size(), 7u);
    for (const auto& object : objects) EXPECT_TRUE(object->isFault());
    // With batches of 3, row 4 lies in the second batch, rows 3 to 5. Those three are filled in
    // place, in the very objects already held in the list, and the other four stay faults.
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
    // a1 is alone in its section, so the new rank cannot move it and the change is an update from
    // 0,0 to 0,0.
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
    // Must be in place before the save, whose userInfo it keeps for the merge. It is removed right
    // after, since the callback writes to a local variable.
    auto token = NotificationCenter::defaultCenter().addObserver(NSManagedObjectContextDidSaveNotification, other.get(),
                                                                 [&](const Notification& n) { saved = n.userInfo; });
    ASSERT_TRUE(other->save());
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_TRUE(delegate->log.empty()); // not merged yet
    // The context takes in the deletion first, then the controller is told by hand; the context's
    // own saves above needed no such call.
    context->mergeChangesFromContextDidSaveNotification({NSManagedObjectContextDidSaveNotification, other.get(), saved});
    frc->processChanges(saved);
    // b1 was the last row of its section, so the section goes too. Section c slides from 2 to 1
    // without a record of its own.
    EXPECT_EQ(delegate->log,
              (std::vector<RecordedFetchChange>{{"will"}, {"section b 2", 1}, {"object 2", 1, 0, -1, -1}, {"did"}}));
    EXPECT_EQ(shape(*frc), (std::vector<std::string>{"a: a1", "c: c1"}));
}

// The window and the whole list agree on every shape: sections, rows, limits and the rows read
// after the kept batches are passed over, in both directions.
TEST_F(FetchedResultsControllerTest, AWindowShowsWhatTheWholeListShowsReadingOnlyTheRowsAskedFor) {
    const std::vector<std::string> groups{"a", "b", "c"};
    // Multiples of 7 go to c, other even numbers to a and other odd ones to b, which makes
    // sections of 25, 26 and 9 rows in the order a, b, c.
    for (int i = 0; i < 60; ++i)
        add(*context, "n" + std::to_string(i), i, groups[static_cast<std::size_t>(i % 7 == 0 ? 2 : i % 2)]);
    ASSERT_TRUE(context->save());
    context->reset();
    // 0 sets no limit, 23 cuts inside section a, 60 is exactly the number of rows and 100 is more
    // than there are.
    for (std::size_t limit : {std::size_t(0), std::size_t(1), std::size_t(23), std::size_t(60), std::size_t(100)}) {
        SCOPED_TRACE(limit);
        auto whole = controller(limit);
        ASSERT_TRUE(whole->performFetch());
        auto window = controller(limit, 2);
        ASSERT_TRUE(window->performFetch());
        ASSERT_TRUE(window->isWindowed());
        EXPECT_FALSE(whole->isWindowed());
        EXPECT_EQ(shape(*window), shape(*whole));
        EXPECT_EQ(shape(*window), shape(*whole)); // again, once the first batches were let go
        EXPECT_EQ(window->fetchedObjects().size(), whole->fetchedObjects().size());
        EXPECT_EQ(window->objectAtIndexPath({static_cast<long>(window->sections().size()), 0}), nullptr);
    }

    // A fetch reads no row; a row asked for reads its batch only, and a batch let go is a fault again.
    context->reset();
    auto window = controller(0, 2);
    ASSERT_TRUE(window->performFetch());
    // The window knows its sections from counts alone, so no object is registered yet.
    EXPECT_EQ(context->registeredObjectCount(), 0u);
    auto first = window->objectAtIndexPath({1, 0});
    ASSERT_TRUE(first);
    EXPECT_EQ(context->registeredObjectCount(), 2u);
    EXPECT_FALSE(first->isFault());
    EXPECT_EQ(window->indexPathForObject(*first), (FetchedResultsIndexPath{1, 0}));
    // Each step of 2 lands in a new batch, and kKeptBatches of them after the first push the first
    // one out. Section b has 26 rows, so the last row asked for exists only while kKeptBatches is
    // at most 12.
    for (long row = 2; row <= 2 * static_cast<long>(FetchedResultsController::kKeptBatches); row += 2)
        ASSERT_TRUE(window->objectAtIndexPath({1, row}));
    // The test still holds the object, so it is the controller that empties it, and an object
    // outside the kept batches has no index path.
    EXPECT_TRUE(first->isFault());
    EXPECT_EQ(window->indexPathForObject(*first), std::nullopt);
}

// Saves seen through a window: the rows it read and the saved objects are placed, the rest only
// changes the counts, which are always reported.
TEST_F(FetchedResultsControllerTest, AWindowReportsTheSavedObjectsWhereTheyStand) {
    std::vector<std::shared_ptr<ManagedObject>> items;
    // items[i] has rank i and ranks sort down, so items[11] stands at row 0 and items[0] at row
    // 11.
    for (int i = 0; i < 12; ++i) items.push_back(add(*context, "b" + std::to_string(i), i, "b"));
    ASSERT_TRUE(context->save());
    auto frc = controller(0, 4);
    ASSERT_TRUE(frc->performFetch());
    ASSERT_TRUE(frc->isWindowed());
    ASSERT_TRUE(frc->objectAtIndexPath({0, 0})); // "b11" .. "b8" read

    add(*context, "a1", 1, "a"); // a new first section
    ASSERT_TRUE(context->save());
    ASSERT_TRUE(frc->isWindowed());
    // Section b moves from 0 to 1 without a record; only the new section and its row are reported.
    EXPECT_EQ(delegate->log,
              (std::vector<RecordedFetchChange>{{"will"}, {"section a 1", 0}, {"object 1", -1, -1, 0, 0}, {"did"}}));
    delegate->log.clear();

    // A read row and a row never read are updated; one never read is deleted, one read leaves its section.
    ASSERT_TRUE(frc->objectAtIndexPath({1, 0}));
    // b11 stays on top with rank 30. b2 falls below b1 to row 9, once b10 has left and b0 is gone.
    // b2 was never read, so its update has no old place, and the deletion of b0, also unread,
    // leaves no record at all.
    items[11]->setValueForKey(Value(30), "rank");
    items[2]->setValueForKey(Value(-1), "rank");
    items[10]->setValueForKey(Value("c"), "group");
    context->deleteObject(items[0]);
    ASSERT_TRUE(context->save());
    ASSERT_TRUE(frc->isWindowed());
    EXPECT_EQ(delegate->log, (std::vector<RecordedFetchChange>{{"will"},
                                                               {"section c 1", 2},
                                                               {"object 4", 1, 0, 1, 0},
                                                               {"object 3", 1, 1, 2, 0},
                                                               {"object 4", -1, -1, 1, 9},
                                                               {"did"}}));
    EXPECT_EQ(shape(*frc), (std::vector<std::string>{"a: a1", "b: b11 b9 b8 b7 b6 b5 b4 b3 b1 b2", "c: b10"}));
}

// A window deep in a long list (every key sorting down, as the history's), told of saves near
// it, far from it and beyond what a save can move: each change it reports is the one the whole
// list reports for that object, where it stands now.
TEST_F(FetchedResultsControllerTest, AWindowDeepInTheListReportsWhatTheWholeListReports) {
    std::vector<std::shared_ptr<ManagedObject>> items;
    // Groups sort down here, so section c with b299 to b150 comes first and section b with b149 to
    // b0 follows. Names start with "b" in both groups.
    for (int i = 0; i < 300; ++i) items.push_back(add(*context, "b" + std::to_string(i), i, i < 150 ? "b" : "c"));
    ASSERT_TRUE(context->save());
    auto wholeDelegate = std::make_shared<RecordingFetchDelegate>();
    auto whole = controller(0, 0, false);
    // Replaces the shared delegate before any save, which keeps the two logs apart.
    whole->setDelegate(wholeDelegate);
    ASSERT_TRUE(whole->performFetch());
    auto window = controller(0, 10, false);
    ASSERT_TRUE(window->performFetch());
    EXPECT_EQ(shape(*window), shape(*whole)); // keeps the last batches read: b79 .. b0

    // The saves build on one another: each starts from the rows and the window position the one
    // before it left.
    const std::vector<std::pair<const char*, std::function<void()>>> saves{
        {"an insert at the top", [&] { add(*context, "d1", 1, "d"); }},
        {"a read row moves, one far off is updated",
         [&] {
             // Rank -5 puts b40, a row still kept, at the end of section b. Item 200 lies in
             // batches already let go, and rank 1000 takes it to the top of section c.
             items[40]->setValueForKey(Value(-5), "rank");
             items[200]->setValueForKey(Value(1000), "rank");
         }},
        {"rows far off go",
         [&] {
             // Twenty rows above the window vanish, two full batches, so every kept row stands 20
             // places higher in the list though none of them changed.
             for (int i = 160; i < 180; ++i) context->deleteObject(items[static_cast<std::size_t>(i)]);
         }},
        {"a read row goes, one leaves its section",
         [&] {
             context->deleteObject(items[50]);
             // Rank 60 is lower than any in group c, so the row lands at the end of that section.
             items[60]->setValueForKey(Value("c"), "group");
         }},
    };
    for (const auto& [what, save] : saves) {
        SCOPED_TRACE(what);
        delegate->log.clear();
        wholeDelegate->log.clear();
        save();
        ASSERT_TRUE(context->save());
        ASSERT_TRUE(window->isWindowed());
        ASSERT_FALSE(delegate->log.empty());
        // A row the window never read has no place before.
        for (const auto& change : delegate->log)
            EXPECT_TRUE(std::any_of(wholeDelegate->log.begin(), wholeDelegate->log.end(),
                                    [&](const RecordedFetchChange& seen) {
                                        // Without an old row, the text and the new place must
                                        // match; otherwise the whole record must. The check runs
                                        // one way only: the whole list may report changes, such as
                                        // far deletions, that the window leaves out.
                                        return change.fromRow < 0 && change.what == seen.what
                                                   ? change.toSection == seen.toSection && change.toRow == seen.toRow
                                                   : change == seen;
                                    }))
                << change.what << " " << change.fromSection << "," << change.fromRow << " -> " << change.toSection << ","
                << change.toRow;
        EXPECT_EQ(shape(*window), shape(*whole)); // and the last batches are read again
    }

    // Rows the save does not name moved further than it can move them: they are looked for everywhere.
    auto other = ManagedObjectContext::create(ManagedObjectContext::ConcurrencyType::Confinement);
    other->setPersistentStoreCoordinator(coordinator);
    // Group e sorts above all others, so the kept rows end up 30 places, three batches, further
    // down.
    for (int i = 0; i < 30; ++i) add(*other, "e" + std::to_string(i), i, "e");
    ASSERT_TRUE(other->save());
    delegate->log.clear();
    // The empty dictionary names no saved object, so the controller gets no hint of what was
    // inserted.
    window->processChanges(Dictionary{});
    ASSERT_FALSE(delegate->log.empty());
    for (const auto& change : delegate->log) EXPECT_NE(change.what, "object 2"); // nothing read went
}
