/*
 * Saves small graphs of shelves and items to real store files and checks what a second reader gets
 * back from them. The fixture builds a model, a coordinator and a context over one file; opening
 * again makes a fresh set, so what it reads has to come from the file and not from objects still
 * in memory. Several tests put the same question to unsaved objects and then to saved rows, or to
 * both store types, and expect the same answer. Others go past the context to the store's bulk
 * writes, to SQLite itself, or to forked processes that are killed or race, and then open the file
 * again to see what state it was left in.
 */
#include "platform/data/ManagedObjectContext.h"
#include "platform/data/PersistentStoreCoordinator.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/KilledChild.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The flags differ in what they do to an existing file. An extra attribute makes a store built
// from the default model refuse to open, while an index or a counted attribute on rank still opens
// it. Tests that reopen a file rely on this difference.
std::shared_ptr<ManagedObjectModel> shelfModel(bool extraAttribute = false, bool rankIndexed = false, bool ranksCounted = false) {
    std::vector<AttributeDescription> itemAttributes{
        {"name", AttributeType::String},   {"rank", AttributeType::Integer32, rankIndexed},
        {"weight", AttributeType::Double}, {"added", AttributeType::Date},
        {"done", AttributeType::Boolean},  {"payload", AttributeType::Binary}};
    // This changes the stored shape of Item, which is what the incompatible-model test needs; the
    // other two flags leave the attribute list alone.
    if (extraAttribute) itemAttributes.push_back({"extra", AttributeType::String});
    auto shelf = std::make_shared<EntityDescription>("Shelf", std::vector<AttributeDescription>{{"label", AttributeType::String}},
                                                     std::vector<RelationshipDescription>{{"items", "Item", "shelf", true}});
    auto item = std::make_shared<EntityDescription>("Item", itemAttributes,
                                                    std::vector<RelationshipDescription>{{"shelf", "Shelf", "items", false}});
    // Has to come before the next line, where the entity goes into the model as a pointer to
    // const.
    if (ranksCounted) item->setCountedAttribute("rank");
    return std::make_shared<ManagedObjectModel>(std::vector<std::shared_ptr<const EntityDescription>>{shelf, item});
}

// GoogleTest constructs a new fixture for each test, so one test's objects and environment are not
// handed on to the next. Within one test, repeated calls to open() with the same type reach the
// same file.
class ObjectStoreTest : public ::testing::Test {
protected:
    // Builds a new coordinator per call and lets the context take it, so two calls share nothing
    // but the file. The model argument is evaluated anew on each call as well, which lets a test
    // reopen a file with a different model.
    std::shared_ptr<ManagedObjectContext> open(const std::string& type = PersistentStore::kSQLiteStoreType,
                                               std::shared_ptr<ManagedObjectModel> model = shelfModel()) {
        auto coordinator = std::make_shared<PersistentStoreCoordinator>(model);
        auto store = coordinator->addPersistentStore(type, path(type), {});
        // EXPECT is used because ASSERT macros can only return from void functions. A failed open
        // is therefore reported here with the store's own description, and the context is still
        // returned.
        EXPECT_TRUE(store) << (store ? "" : store.error().description);
        auto context = ManagedObjectContext::create(ManagedObjectContext::ConcurrencyType::Confinement);
        context->setPersistentStoreCoordinator(coordinator);
        return context;
    }
    // Whatever is not the SQLite type gets the binary name, so the two types never share a file
    // within a test.
    fs::path path(const std::string& type) const {
        return env.dataRoot() / (type == PersistentStore::kSQLiteStoreType ? "Shelf.SQLStore" : "Shelf.BINStore");
    }
    // Sets name and rank only; weight, added, done, payload and the shelf link stay unset until
    // the caller sets them on the returned item. Nothing is saved here.
    static std::shared_ptr<ManagedObject> addItem(ManagedObjectContext& context, const std::string& name, int rank) {
        auto item = context.insertNewObjectForEntityForName("Item");
        item->setValueForKey(Value(name), "name");
        item->setValueForKey(Value(rank), "rank");
        return item;
    }
    // Keeps the order of the objects, which lets tests check sorting. An item without a name comes
    // out as an empty string, as the "rank == nil" case expects.
    static std::vector<std::string> names(const std::vector<std::shared_ptr<ManagedObject>>& objects) {
        std::vector<std::string> out;
        for (const auto& object : objects) out.push_back(object->valueForKey("name").string());
        return out;
    }
    // Returns names in ascending rank unless told otherwise. A format that does not parse or a
    // fetch that fails is reported here and gives an empty list, so a test that expects no rows
    // still fails instead of passing by accident.
    static std::vector<std::string> fetchNames(ManagedObjectContext& context, const std::string& format, Array args,
                                               std::vector<SortDescriptor> sort = {{"rank", true}}) {
        FetchRequest request("Item");
        auto predicate = Predicate::predicateWithFormat(format, args);
        EXPECT_TRUE(predicate) << format;
        if (!predicate) return {};
        request.predicate = *predicate;
        request.sortDescriptors = std::move(sort);
        auto objects = context.executeFetchRequest(request);
        EXPECT_TRUE(objects) << format;
        return objects ? names(*objects) : std::vector<std::string>{};
    }

    // Supplies the data root under which path() and the tests place their store files.
    TestEnvironment env;
};

} // namespace

TEST_F(ObjectStoreTest, SavedObjectsAndRelationshipsComeBackInAFreshCoordinator) {
    for (const std::string type : {PersistentStore::kSQLiteStoreType, PersistentStore::kBinaryStoreType}) {
        SCOPED_TRACE(type);
        {
            // The inner block ends this context and coordinator before the file is opened again,
            // so the later reads cannot be answered from the objects made here.
            auto context = open(type);
            auto shelf = context->insertNewObjectForEntityForName("Shelf");
            shelf->setValueForKey(Value("top"), "label");
            for (int i = 0; i < 3; ++i) {
                auto item = addItem(*context, "item" + std::to_string(i), i);
                // Gives item0 to item2 the dates 100.5, 101.5 and 102.5; the middle one is
                // compared after reloading, and the half checks that fractions survive the store.
                item->setValueForKey(Value(Date(100.5 + i)), "added");
                item->setValueForKey(Value(Data{1, 2, 3}), "payload");
                // Only the shelf's side of the link is set. The check of "shelf" on a reloaded
                // item shows that the inverse side was filled in from it.
                shelf->addObjectForKey(item, "items");
            }
            EXPECT_EQ(shelf->objectsForKey("items").size(), 3u); // before any save
            ASSERT_TRUE(context->save());
            // An inserted object carries a temporary ID until a save gives it a stored one, and
            // the object already held must show the new ID.
            EXPECT_FALSE(shelf->objectID().isTemporaryID());
        }
        auto context = open(type);
        auto shelves = context->executeFetchRequest(FetchRequest("Shelf"));
        ASSERT_TRUE(shelves);
        ASSERT_EQ(shelves->size(), 1u);
        auto items = shelves->front()->objectsForKey("items");
        ASSERT_EQ(names(items), (std::vector<std::string>{"item0", "item1", "item2"}));
        EXPECT_EQ(items[1]->valueForKey("added"), Value(Date(101.5)));
        EXPECT_EQ(items[1]->valueForKey("payload"), Value(Data{1, 2, 3}));
        EXPECT_EQ(items[1]->objectForKey("shelf"), shelves->front());

        // Deleting the shelf clears the items' reference to it.
        context->deleteObject(shelves->front());
        ASSERT_TRUE(context->save());
        auto again = open(type)->executeFetchRequest(FetchRequest("Item"));
        ASSERT_TRUE(again);
        // The three items outlive their shelf: the deletion empties their link and does not
        // cascade to them.
        ASSERT_EQ(again->size(), 3u);
        EXPECT_EQ(again->front()->objectForKey("shelf"), nullptr);
    }
    EXPECT_TRUE(fs::exists(path(PersistentStore::kBinaryStoreType)));
}

TEST_F(ObjectStoreTest, PredicatesFilterInSQLAndInMemoryAlike) {
    auto context = open();
    for (int i = 0; i < 5; ++i) addItem(*context, "n" + std::to_string(i), i);
    // Quote marks and a comment sign inside a plain value. Rank 9 keeps this item clear of the
    // rank ranges asked for below, so it turns up only where its own name is asked for.
    addItem(*context, "x' OR 1=1 --", 9);
    context->insertNewObjectForEntityForName("Item"); // rank and name absent
    struct Case {
        std::string format;
        Array args;
        std::vector<std::string> expected;
    };
    // Expected names stand in ascending rank. The item without a rank matches "rank == nil" alone:
    // "rank < 1" gives n0 but not that item, and "NOT (rank == 1) AND rank <= 2" gives n0 and n2
    // without it. In-memory matching has to treat a missing value as SQL treats NULL for both
    // passes to agree.
    const std::vector<Case> cases{
        {"%K == %@", {Value("rank"), Value(2)}, {"n2"}},
        {"name == %@", {Value("n4")}, {"n4"}},
        {"rank >= %d AND rank < %d", {Value(1), Value(3)}, {"n1", "n2"}},
        {"rank BETWEEN {3, 4}", {}, {"n3", "n4"}},
        {"name IN %@", {Value(Array{Value("n0"), Value("n3")})}, {"n0", "n3"}},
        {"rank < 1 OR name == 'n4'", {}, {"n0", "n4"}},
        {"%K ENDSWITH '3' OR name ENDSWITH %@", {Value("name"), Value("4")}, {"n3", "n4"}},
        {"NOT (rank == 1) AND rank <= 2", {}, {"n0", "n2"}},
        {"rank == nil", {}, {""}},
        {"name == %@", {Value("x' OR 1=1 --")}, {"x' OR 1=1 --"}},
        {"name == %@", {Value("' OR ''='")}, {}},
        {"FALSEPREDICATE", {}, {}},
    };
    // Pending inserts are matched in memory; the same questions after the save go to SQL.
    for (bool saved : {false, true}) {
        // The pending pass has to come first, since one save moves the whole set into the store
        // for the second pass.
        if (saved) {
            ASSERT_TRUE(context->save());
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(c.format + (saved ? " (saved)" : " (pending)"));
            EXPECT_EQ(fetchNames(*context, c.format, c.args), c.expected);
        }
    }
    // Names must be attributes; anything else is refused before SQL is built.
    FetchRequest request("Item");
    // The format parses, because %K accepts any text as a key; the refusal comes from the fetch,
    // which finds no attribute of that name.
    request.predicate = *Predicate::predicateWithFormat("%K == %@", {Value("name\" OR 1=1 --"), Value(1)});
    EXPECT_FALSE(context->executeFetchRequest(request));
    // In turn: no right-hand side, a placeholder without an argument, an unclosed bracket and an
    // unknown operator. Each must fail at parsing and yield no predicate.
    for (const char* bad : {"rank ==", "rank == %@", "(rank == 1", "rank ~ 3"})
        EXPECT_FALSE(Predicate::predicateWithFormat(bad)) << bad;
}

TEST_F(ObjectStoreTest, FetchesSeeUnsavedUpdatesDeletionsAndLimits) {
    auto context = open();
    for (int i = 0; i < 4; ++i) addItem(*context, "n" + std::to_string(i), i);
    ASSERT_TRUE(context->save());
    // No sort is given, and the lines below take the first two results to be n0 and n1, in the
    // order they were inserted.
    auto all = context->executeFetchRequest(FetchRequest("Item"));
    ASSERT_TRUE(all);
    (*all)[0]->setValueForKey(Value(10), "rank");
    // With this deletion, n0 moved to rank 10 and "new" added at -1, the ranks seen through the
    // context are new -1, n2 2, n3 3 and n0 10, while the store still holds n0 to n3 at 0 to 3.
    // The expectations below follow from that list.
    context->deleteObject((*all)[1]);
    addItem(*context, "new", -1);

    // The filter has to use the unsaved rank: n0 was stored with 0 and now sorts first in
    // descending order with 10, n1 is gone, and "new" falls below zero.
    EXPECT_EQ(fetchNames(*context, "rank >= 0", {}, {{"rank", false}}), (std::vector<std::string>{"n0", "n3", "n2"}));
    FetchRequest limited("Item");
    limited.sortDescriptors = {{"rank", true}};
    // The limit must apply after unsaved changes are merged in. Limiting the stored rows first
    // would take n0 and n1, neither of which belongs in the answer.
    limited.fetchLimit = 2;
    EXPECT_EQ(names(*context->executeFetchRequest(limited)), (std::vector<std::string>{"new", "n2"}));
    // An offset passes over the first rows of the sorted results, in memory and in SQL alike.
    FetchRequest window = limited;
    window.fetchOffset = 1;
    EXPECT_EQ(names(*context->executeFetchRequest(window)), (std::vector<std::string>{"n2", "n3"}));
    // Four stored rows, less one pending deletion, plus one pending insert.
    EXPECT_EQ(*context->countForFetchRequest(FetchRequest("Item")), 4u);
    ASSERT_TRUE(context->save());
    // The same requests as before the save, now with nothing pending, so both ways of answering
    // must agree.
    EXPECT_EQ(names(*context->executeFetchRequest(limited)), (std::vector<std::string>{"new", "n2"}));
    EXPECT_EQ(names(*context->executeFetchRequest(window)), (std::vector<std::string>{"n2", "n3"}));
    // A limit of zero means no limit. Passing over three of the four rows leaves n0, the one with
    // the highest rank.
    window.fetchLimit = 0;
    window.fetchOffset = 3;
    EXPECT_EQ(names(*context->executeFetchRequest(window)), (std::vector<std::string>{"n0"}));
    window.resultType = FetchRequest::ResultType::Dictionary;
    window.propertiesToFetch = {std::string("name")};
    std::vector<std::string> enumerated;
    // Each row arrives as an array of values in the order of propertiesToFetch, so the name is at
    // index 0.
    ASSERT_TRUE(context->enumerateDictionaryFetchRequest(window, [&](Array& row) { enumerated.push_back(row[0].string()); }));
    EXPECT_EQ(enumerated, (std::vector<std::string>{"n0"}));
    // An offset beyond the last row is not an error; the fetch succeeds with nothing in it.
    window.fetchOffset = 9;
    EXPECT_TRUE(context->executeFetchRequest(window)->empty());
    EXPECT_EQ(*context->countForFetchRequest(FetchRequest("Item")), 4u);
}

// Reading on from the row before gives what the offset gives, in every order: ties, keys both
// ways, nulls either end, a filter; and a count after a row counts what follows it.
TEST_F(ObjectStoreTest, ReadingOnFromARowGivesTheRowsOfTheOffset) {
    for (const std::string type : {PersistentStore::kSQLiteStoreType, PersistentStore::kBinaryStoreType}) {
        SCOPED_TRACE(type);
        auto context = open(type);
        for (int i = 0; i < 12; ++i) {
            // Twelve items over ranks 0 to 3 put three in each rank, so a sort by rank alone
            // leaves ties that a page boundary can fall between.
            auto item = addItem(*context, "n" + std::to_string(i), i % 4);
            // Items 2 and 7 get no weight, which gives the orders by weight null keys to place.
            if (i % 5 != 2) item->setValueForKey(Value(i * 0.5), "weight"); // some without
        }
        ASSERT_TRUE(context->save());
        const std::vector<std::pair<std::vector<SortDescriptor>, const char*>> orders{
            {{{"rank", true}}, nullptr},
            {{{"rank", false}}, nullptr},
            {{{"rank", true}}, "rank >= 1"},
            {{{"rank", false}, {"weight", false}}, nullptr}, // nulls going down
            {{{"weight", true}}, nullptr},                   // nulls first
            {{{"rank", true}, {"weight", false}}, nullptr},  // both ways
        };
        for (const auto& [sort, filter] : orders) {
            SCOPED_TRACE(sort.front().key + (sort.front().ascending ? " up" : " down") + std::to_string(sort.size()));
            FetchRequest request("Item");
            request.sortDescriptors = sort;
            if (filter) request.predicate = *Predicate::predicateWithFormat(filter);
            // The whole list read at once is the yardstick for each page below. That works only if
            // tied rows come in the same order on every read.
            auto all = context->objectIDsForFetchRequest(request);
            ASSERT_TRUE(all);
            // Starts at 1 because reading on needs a row before the page.
            for (std::size_t offset = 1; offset < all->size(); ++offset) {
                FetchRequest page = request;
                page.fetchOffset = offset;
                page.fetchLimit = 3;
                // The offset and the row before it are both set and name the same place, so the
                // page is the same whichever of the two the store uses. For offset 4 the row is
                // the one at index 3, and the page holds indexes 4, 5 and 6.
                page.fetchAfterPrimaryKey = (*all)[offset - 1].primaryKey;
                auto read = context->objectIDsForFetchRequest(page);
                ASSERT_TRUE(read);
                std::vector<std::int64_t> got, expected;
                for (const auto& id : *read) got.push_back(id.primaryKey);
                // Pages near the end are short: with twelve rows and offset 11, one row is
                // expected.
                for (std::size_t i = offset; i < std::min(all->size(), offset + 3); ++i) expected.push_back((*all)[i].primaryKey);
                EXPECT_EQ(got, expected) << "after row " << offset - 1;
                FetchRequest after = request;
                after.fetchAfterPrimaryKey = page.fetchAfterPrimaryKey;
                // A count after a row may be refused for some orders. That is accepted here, but a
                // count that is given has to be right.
                if (auto counted = context->countForFetchRequest(after)) {
                    EXPECT_EQ(*counted, all->size() - offset);
                }
            }
        }

        // Where it can, the store reads on from the row whatever the offset says; elsewhere the offset counts.
        FetchRequest up("Item");
        up.sortDescriptors = {{"rank", true}};
        auto ranked = *context->objectIDsForFetchRequest(up);
        // Index 9 is the tenth of twelve rows, so two follow. The offset stays at 0, and getting
        // two rows instead of twelve shows that the row was used.
        up.fetchAfterPrimaryKey = ranked[9].primaryKey;
        EXPECT_EQ(context->objectIDsForFetchRequest(up)->size(), 2u);
        EXPECT_EQ(*context->countForFetchRequest(up), 2u);
        FetchRequest nullsLast("Item");
        // Rank 3 belongs to items 3, 7 and 11 with weights 1.5, none and 5.5, so this order starts
        // 11, 3, 7. The row at index 1 is item 3, and the next one has no weight.
        nullsLast.sortDescriptors = {{"rank", false}, {"weight", false}};
        auto down = *context->objectIDsForFetchRequest(nullsLast);
        nullsLast.fetchAfterPrimaryKey = down[1].primaryKey; // rank 3, among them one without a weight
        // All twelve rows come back: the given row is passed over in favour of the offset, which
        // is 0. A caller that pages in such an order has to set the offset too.
        EXPECT_EQ(context->objectIDsForFetchRequest(nullsLast)->size(), 12u);
        // A count has no offset to fall back on here, so it fails instead of giving a number that
        // ignores the row.
        EXPECT_FALSE(context->countForFetchRequest(nullsLast));
        // Unsaved changes are sorted in memory, where the offset counts; a count cannot be had.
        addItem(*context, "unsaved", 0);
        up.fetchOffset = 10;
        // Thirteen items less the offset of 10 leaves three. Reading on from the given row in the
        // store would have found two.
        EXPECT_EQ(context->executeFetchRequest(up)->size(), 3u);
        EXPECT_FALSE(context->countForFetchRequest(up));
    }
}

TEST_F(ObjectStoreTest, DictionaryResultsAndAggregates) {
    auto context = open();
    // The names are n0, n1, n0 and the dates 50, 49, 48: a repeated name for the plain rows and a
    // smallest date that belongs to the last item.
    for (int i = 0; i < 3; ++i)
        addItem(*context, i == 2 ? "n0" : "n" + std::to_string(i), i)->setValueForKey(Value(Date(50.0 - i)), "added");
    ASSERT_TRUE(context->save());

    FetchRequest minimum("Item");
    minimum.resultType = FetchRequest::ResultType::Dictionary;
    // In order: the key for the result, the function, the attribute it runs over and the type of
    // the result.
    minimum.propertiesToFetch = {ExpressionDescription{"added", "min:", "added", AttributeType::Date}};
    auto rows = context->executeDictionaryFetchRequest(minimum);
    ASSERT_TRUE(rows);
    // An aggregate without grouping folds the three items into one row.
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->back().at("added"), Value(Date(48.0)));

    minimum.predicate = *Predicate::predicateWithFormat("rank > 5");
    rows = context->executeDictionaryFetchRequest(minimum);
    ASSERT_TRUE(rows);
    // An aggregate over no rows still yields a row, but one without the key; readers have to test
    // for the key instead of the number of rows.
    EXPECT_FALSE(rows->back().contains("added")); // nothing to aggregate

    FetchRequest namesOnly("Item");
    namesOnly.propertiesToFetch = {std::string("name")};
    rows = context->executeDictionaryFetchRequest(namesOnly);
    ASSERT_TRUE(rows);
    // Repeated names are not folded together: two items called n0 give two rows.
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[2], (Dictionary{{"name", Value("n0")}}));

    // An unknown function must fail the request in both forms, the collected one and the
    // enumerated one.
    minimum.propertiesToFetch = {ExpressionDescription{"x", "random:", "added", AttributeType::Date}};
    EXPECT_FALSE(context->executeDictionaryFetchRequest(minimum));
    EXPECT_FALSE(context->enumerateDictionaryFetchRequest(minimum, [](Array&) {}));
}

TEST_F(ObjectStoreTest, EnumeratedRowsMatchDictionaryResults) {
    auto context = open();
    for (int i = 0; i < 3; ++i) addItem(*context, "n" + std::to_string(i), i);
    addItem(*context, "dated", 7)->setValueForKey(Value(Date(5.0)), "added");
    ASSERT_TRUE(context->save());

    FetchRequest request("Item");
    request.resultType = FetchRequest::ResultType::Dictionary;
    // This order is also the order of the values handed to the callback, and the lambda below
    // relies on it to pair values with names.
    request.propertiesToFetch = {std::string("rank"), std::string("added"), std::string("name")};
    request.sortDescriptors = {{"rank", false}};
    // One less than the four items, so in descending rank the rows are dated, n2 and n1, and n0 is
    // cut off.
    request.fetchLimit = 3;
    auto expected = context->executeDictionaryFetchRequest(request);
    ASSERT_TRUE(expected);
    std::vector<Dictionary> seen;
    // The array is passed by non-const reference, so the callback may move values out of it. An
    // ASSERT in here leaves only the lambda, not the test.
    ASSERT_TRUE(context->enumerateDictionaryFetchRequest(request, [&](Array& values) {
        ASSERT_EQ(values.size(), 3u);
        Dictionary row;
        // Turns the array form into the dictionary form, where a missing value is an absent key
        // and not a null. Without dropping the nulls, the comparison with the other call could not
        // hold.
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!values[i].isNull()) row.emplace(std::get<std::string>(request.propertiesToFetch[i]), std::move(values[i]));
        seen.push_back(std::move(row));
    }));
    EXPECT_EQ(seen, *expected);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (Dictionary{{"rank", Value(7)}, {"added", Value(Date(5.0))}, {"name", Value("dated")}}));
    EXPECT_FALSE(seen[1].contains("added")); // a missing value comes as null

    // A property the entity does not have fails the call.
    request.propertiesToFetch = {std::string("nothing")};
    EXPECT_FALSE(context->enumerateDictionaryFetchRequest(request, [](Array&) {}));
}

// Rows read and deleted by the row their to-one link names, as a child table is read by its parents.
TEST_F(ObjectStoreTest, RowsAreReadAndDeletedThroughTheirLink) {
    auto context = open();
    std::vector<std::shared_ptr<ManagedObject>> shelves;
    for (const char* label : {"left", "right", "empty"}) {
        shelves.push_back(context->insertNewObjectForEntityForName("Shelf"));
        shelves.back()->setValueForKey(Value(label), "label");
    }
    // n0, n2 and n4 go on the left shelf, n1 and n3 on the right; the third shelf stays empty and
    // "loose" has no shelf.
    for (int i = 0; i < 5; ++i) addItem(*context, "n" + std::to_string(i), i)->setObjectForKey(shelves[i % 2], "shelf");
    addItem(*context, "loose", 9);
    ASSERT_TRUE(context->save());

    FetchRequest shelfRows("Shelf");
    shelfRows.resultType = FetchRequest::ResultType::Dictionary;
    // The second property has no attribute to run over. It gives the row itself as an integer,
    // which is the primary key its object ID carries.
    shelfRows.propertiesToFetch = {std::string("label"),
                                   ExpressionDescription{"row", kEvaluatedObjectFunction, {}, AttributeType::Integer64}};
    std::map<std::string, std::int64_t> rowOf;
    ASSERT_TRUE(context->enumerateDictionaryFetchRequest(
        shelfRows, [&](Array& values) { rowOf[values[0].string()] = values[1].integerValue(); }));
    ASSERT_EQ(rowOf.size(), 3u);
    EXPECT_EQ(rowOf["left"], shelves[0]->objectID().primaryKey);

    FetchRequest items("Item");
    items.resultType = FetchRequest::ResultType::Dictionary;
    // A to-one link read as a property gives the primary key of the row it points to, not an
    // object.
    items.propertiesToFetch = {std::string("name"), std::string("shelf")};
    // Compares the link with row numbers. The empty shelf is in the list to show that a parent
    // without children adds no rows and does no harm.
    items.predicate = *Predicate::predicateWithFormat("shelf IN %@", {Value(Array{rowOf["right"], rowOf["empty"]})});
    auto rows = context->executeDictionaryFetchRequest(items);
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows, (std::vector<Dictionary>{{{"name", Value("n1")}, {"shelf", Value(rowOf["right"])}},
                                              {{"name", Value("n3")}, {"shelf", Value(rowOf["right"])}}}));

    auto store = context->persistentStoreCoordinator()->persistentStores().front();
    const auto& model = context->persistentStoreCoordinator()->managedObjectModel();
    FetchRequest onLeft("Item");
    onLeft.predicate = *Predicate::predicateWithFormat("shelf == %@", {rowOf["left"]});
    // Called on the store directly, so no object is loaded or marked deleted and no save is
    // needed. It removes n0, n2 and n4; "loose" has no link and does not match.
    ASSERT_TRUE(store->deleteRows(*model->entityNamed("Item"), onLeft));
    EXPECT_EQ(fetchNames(*context, "rank >= 0", {}), (std::vector<std::string>{"n1", "n3", "loose"}));
}

TEST_F(ObjectStoreTest, ObjectURIsResolveOnlyToStoredObjects) {
    auto context = open();
    auto item = addItem(*context, "a", 1);
    // Taken before the save, while the ID is still temporary. It is kept to show that such a URI
    // cannot be resolved later.
    const std::string temporary = item->objectID().URIRepresentation();
    ASSERT_TRUE(context->save());
    const std::string uri = item->objectID().URIRepresentation();
    EXPECT_NE(uri, temporary);
    EXPECT_EQ(uri.rfind("x-coredata://", 0), 0u);

    // A second coordinator over the same file resolves the URI, so what names the store in it has
    // to outlive the coordinator that produced it.
    auto other = open();
    auto coordinator = other->persistentStoreCoordinator();
    auto id = coordinator->managedObjectIDForURIRepresentation(uri);
    ASSERT_TRUE(id);
    auto found = other->existingObjectWithID(*id);
    ASSERT_TRUE(found);
    EXPECT_EQ((*found)->valueForKey("name"), Value("a"));

    // In turn: an ID that was never stored, an unknown store, another scheme, a row number of 0
    // and an empty string. The fourth is made by cutting the last two characters, which works
    // because the single item is row 1 and its URI ends in "p1".
    for (const std::string& bad : {temporary, std::string("x-coredata://nowhere/Item/p1"), std::string("http://x/Item/p1"),
                                   uri.substr(0, uri.size() - 2) + "p0", std::string("")})
        EXPECT_FALSE(coordinator->managedObjectIDForURIRepresentation(bad)) << bad;

    ManagedObjectID missing = *id;
    // A well-formed ID in the right store but without a row. Looking it up has to fail with an
    // error and not hand back an object that cannot be filled.
    missing.primaryKey = 99;
    auto gone = other->existingObjectWithID(missing);
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().code, NSManagedObjectReferentialIntegrityError);
}

TEST_F(ObjectStoreTest, AStoreOfAnotherModelOrNotADatabaseDoesNotOpen) {
    // Creates the file with the default model; the returned context is dropped at once.
    open();
    auto coordinator = std::make_shared<PersistentStoreCoordinator>(shelfModel(true));
    auto store = coordinator->addPersistentStore(PersistentStore::kSQLiteStoreType, path(PersistentStore::kSQLiteStoreType));
    ASSERT_FALSE(store);
    EXPECT_EQ(store.error().domain, NSCocoaErrorDomain);
    EXPECT_EQ(store.error().code, NSPersistentStoreIncompatibleVersionHashError);
    // A refused store must not stay registered with the coordinator, which is used again for the
    // two attempts below.
    EXPECT_TRUE(coordinator->persistentStores().empty());

    const fs::path junk = env.dataRoot() / "junk.SQLStore";
    // A file of one repeated letter lacks the header SQLite expects, so opening it as a database
    // has to end in an error.
    ASSERT_TRUE(FileManager::writeAtomically(junk, Data(4096, 'z')));
    EXPECT_FALSE(coordinator->addPersistentStore(PersistentStore::kSQLiteStoreType, junk));
    // This store type is unknown to the coordinator and is refused, whatever the path.
    EXPECT_FALSE(coordinator->addPersistentStore("XML", env.dataRoot() / "x.xml"));
}

TEST_F(ObjectStoreTest, PragmasOptionSetsTheJournalAndRefusesAnythingButPlainWords) {
    auto coordinator = std::make_shared<PersistentStoreCoordinator>(shelfModel());
    const Dictionary truncate{{PersistentStore::kSQLitePragmasOption,
                               Value(Dictionary{{"journal_mode", Value("TRUNCATE")}, {"cache_size", Value("1000")}})}};
    auto store =
        coordinator->addPersistentStore(PersistentStore::kSQLiteStoreType, path(PersistentStore::kSQLiteStoreType), truncate);
    ASSERT_TRUE(store);
    auto context = ManagedObjectContext::create(ManagedObjectContext::ConcurrencyType::Confinement);
    context->setPersistentStoreCoordinator(coordinator);
    addItem(*context, "a", 1);
    ASSERT_TRUE(context->save());
    // In TRUNCATE mode SQLite cuts its journal to zero length after a commit and leaves the file
    // in place. Finding it, and no "-wal" file, shows that the option reached the database.
    EXPECT_TRUE(fs::exists(path(PersistentStore::kSQLiteStoreType).string() + "-journal"));
    EXPECT_FALSE(fs::exists(path(PersistentStore::kSQLiteStoreType).string() + "-wal"));

    const Dictionary hostile{
        {PersistentStore::kSQLitePragmasOption, Value(Dictionary{{"cache_size", Value("1; DROP TABLE Z_Item")}})}};
    auto other = std::make_shared<PersistentStoreCoordinator>(shelfModel());
    EXPECT_FALSE(other->addPersistentStore(PersistentStore::kSQLiteStoreType, env.dataRoot() / "b.SQLStore", hostile));
}

TEST_F(ObjectStoreTest, OpeningAStoreToReadItWritesNothing) {
    const fs::path file = path(PersistentStore::kSQLiteStoreType);
    for (const char* journal : {"TRUNCATE", "WAL"}) {
        SCOPED_TRACE(journal);
        // Both rounds use the same path, so the second has to start without the first one's store.
        fs::remove(file);
        const Dictionary options{{PersistentStore::kSQLitePragmasOption, Value(Dictionary{{"journal_mode", Value(journal)}})}};
        {
            auto coordinator = std::make_shared<PersistentStoreCoordinator>(shelfModel());
            ASSERT_TRUE(coordinator->addPersistentStore(PersistentStore::kSQLiteStoreType, file, options));
            auto context = ManagedObjectContext::create(ManagedObjectContext::ConcurrencyType::Confinement);
            context->setPersistentStoreCoordinator(coordinator);
            addItem(*context, "kept", 1);
            ASSERT_TRUE(context->save());
        }
        // Taken after the block above has released its context and coordinator, so the bytes are
        // those of a store no longer in use by this test.
        const auto before = FileManager::contentsOfFile(file);
        ASSERT_TRUE(before);
        // Opened with the other mode asked for: the store keeps its own, and nothing is written.
        for (const char* asked : {"TRUNCATE", "WAL", "DELETE"}) {
            // SQLite records WAL mode in the header of the database file, so switching a store
            // into or out of it on opening would show up as changed bytes.
            const Dictionary reopen{{PersistentStore::kSQLitePragmasOption, Value(Dictionary{{"journal_mode", Value(asked)}})}};
            auto coordinator = std::make_shared<PersistentStoreCoordinator>(shelfModel());
            ASSERT_TRUE(coordinator->addPersistentStore(PersistentStore::kSQLiteStoreType, file, reopen));
            auto context = ManagedObjectContext::create(ManagedObjectContext::ConcurrencyType::Confinement);
            context->setPersistentStoreCoordinator(coordinator);
            EXPECT_EQ(fetchNames(*context, "rank > 0", {}), (std::vector<std::string>{"kept"})) << asked;
            const auto after = FileManager::contentsOfFile(file);
            ASSERT_TRUE(after);
            // Compared inside EXPECT_TRUE, so a failure prints the mode asked for and not the
            // contents of two files.
            EXPECT_TRUE(*after == *before) << asked;
        }
        // The side files belong to the database just tested. Left behind, they would lie beside
        // the new file of the same name in the next round.
        fs::remove(file.string() + "-journal");
        fs::remove(file.string() + "-wal");
        fs::remove(file.string() + "-shm");
    }
}

TEST_F(ObjectStoreTest, AStoreGainsTheIndexesItsModelDeclaresAndDropsItsOwnThatItNoLongerDoes) {
    const fs::path file = path(PersistentStore::kSQLiteStoreType);
    {
        auto context = open();
        for (int rank : {3, 1, 2}) addItem(*context, "item" + std::to_string(rank), rank);
        ASSERT_TRUE(context->save());
    }
    // Reads the list of indexes through a separate read-only connection, so the test sees what is
    // committed in the file instead of asking the store about itself.
    auto indexes = [&] {
        std::vector<std::string> names;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Z_Item' ORDER BY name", -1,
                           &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
        // The statement has to be finalized first, since sqlite3_close refuses to close a
        // connection that still has one open.
        sqlite3_finalize(select);
        sqlite3_close(db);
        return names;
    };
    // The to-one link has an index without the model asking for it.
    EXPECT_EQ(indexes(), (std::vector<std::string>{"Z_Item_shelf"}));
    // The index is no part of the model's version: the same store opens, gains it and keeps its rows.
    auto context = open(PersistentStore::kSQLiteStoreType, shelfModel(false, true));
    EXPECT_EQ(indexes(), (std::vector<std::string>{"Z_Item_rank", "Z_Item_shelf"}));
    EXPECT_EQ(fetchNames(*context, "rank > 0", {}, {{"rank", false}}), (std::vector<std::string>{"item3", "item2", "item1"}));
    // This is the shared pointer's reset, which lets go of the context and its coordinator. It is
    // not the context's own reset().
    context.reset();

    // Indexed no longer: its index goes, one another program made stays, the rows stay.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "CREATE INDEX byName ON Z_Item (Z_name)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    context = open();
    // The names sort by byte value, so the capital Z comes before the small b. "Z_Item_rank" is
    // gone, while "byName" was not made by the store and stays.
    EXPECT_EQ(indexes(), (std::vector<std::string>{"Z_Item_shelf", "byName"}));
    EXPECT_EQ(fetchNames(*context, "rank > 0", {}, {{"rank", false}}), (std::vector<std::string>{"item3", "item2", "item1"}));
}

TEST_F(ObjectStoreTest, PrivateSavesMergeIntoTheMainContext) {
    auto main = open();
    addItem(*main, "a", 1);
    ASSERT_TRUE(main->save());
    // Held across the worker's save, so the checks below can follow one object from its old value
    // through the merge to the new one.
    auto mainItem = (*main->executeFetchRequest(FetchRequest("Item"))).front();

    // A context with a private queue has to be used on that queue, so the work below goes through
    // performAndWait.
    auto worker = ManagedObjectContext::create(ManagedObjectContext::ConcurrencyType::PrivateQueue);
    worker->setPersistentStoreCoordinator(main->persistentStoreCoordinator());
    // Declared before the observer whose callback writes to it, so it is destroyed after the
    // observer.
    std::optional<Notification> saved;
    // Registered for the worker alone, so a save of the main context would not overwrite the
    // captured notification.
    ScopedObserver observer(NotificationCenter::defaultCenter(), NotificationCenter::defaultCenter().addObserver(
                                                                     NSManagedObjectContextDidSaveNotification, worker.get(),
                                                                     [&](const Notification& note) { saved = note; }));
    worker->performAndWait([&] {
        auto item = (*worker->executeFetchRequest(FetchRequest("Item"))).front();
        item->setValueForKey(Value(7), "rank");
        addItem(*worker, "b", 2);
        ASSERT_TRUE(worker->save());
    });
    // performAndWait returns once the block has run, and the notification must have been delivered
    // by then. This also catches a failed save, whose ASSERT leaves only the lambda.
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->userInfo.at("updated").count(), 1u);
    EXPECT_EQ(saved->userInfo.at("inserted").count(), 1u);

    EXPECT_EQ(mainItem->valueForKey("rank"), Value(1)); // not merged yet
    // The merge does not copy the value 7 across; it turns the object into a fault, and the next
    // read of rank fetches it from the store.
    main->mergeChangesFromContextDidSaveNotification(*saved);
    EXPECT_TRUE(mainItem->isFault());
    EXPECT_EQ(mainItem->valueForKey("rank"), Value(7));
    EXPECT_EQ(*main->countForFetchRequest(FetchRequest("Item")), 2u);
}

// A child process saves and is killed inside the transaction, or just after it: the store then
// reads as wholly before or wholly after, never a mix.
TEST_F(ObjectStoreTest, KillingTheProcessMidSaveLeavesTheOldOrTheNewState) {
    for (const std::string type : {PersistentStore::kSQLiteStoreType, PersistentStore::kBinaryStoreType}) {
        for (bool afterCommit : {false, true}) {
            SCOPED_TRACE(type + (afterCommit ? " after commit" : " mid-save"));
            // Clears what the previous round left at this path, which would otherwise add to the
            // ten old rows.
            fs::remove(path(type));
            {
                auto context = open(type);
                for (int i = 0; i < 10; ++i) addItem(*context, "old", i);
                ASSERT_TRUE(context->save());
            }
            int ready[2];
            ASSERT_EQ(pipe(ready), 0);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            // The child opens its own store after the fork, because an SQLite connection must not
            // be carried across one. The block above has already let go of the parent's.
            if (child == 0) {
                auto context = open(type);
                auto all = context->executeFetchRequest(FetchRequest("Item"));
                for (auto& item : *all) item->setValueForKey(Value("new"), "name");
                // With ten renamed items, this makes twenty changed objects for one save.
                for (int i = 0; i < 10; ++i) addItem(*context, "new", 10 + i);
                int rows = 0;
                if (!afterCommit) {
                    context->persistentStoreCoordinator()->persistentStores().front()->setWriteHookForTesting([&] {
                        // Fifteen lies between the ten updates and the twenty changes in all, so
                        // at one call per row the save is stopped with some rows written and some
                        // still to come. The child then waits inside the save and never returns
                        // from it.
                        if (++rows == 15) {
                            (void)!write(ready[1], "x", 1);
                            for (;;) pause();
                        }
                    });
                }
                (void)context->save();
                (void)!write(ready[1], "x", 1);
                // The child must not return into the test runner, so it waits here to be killed.
                // The byte before this line goes out only once save() has returned.
                for (;;) pause();
            }
            ASSERT_TRUE(testsupport::killOnceReady(child, ready));

            auto context = open(type);
            auto all = context->executeFetchRequest(FetchRequest("Item"));
            ASSERT_TRUE(all);
            std::set<std::string> seen;
            for (auto& item : *all) seen.insert(item->valueForKey("name").string());
            // A mix of both states would show two names, because the save renames the old items
            // and adds the new ones in the same transaction.
            EXPECT_EQ(seen.size(), 1u);
            // Twenty is the ten renamed items plus the ten added ones; ten is the store as it was
            // before the child ran.
            EXPECT_EQ(all->size(), afterCommit ? 20u : 10u);
            EXPECT_EQ(*seen.begin(), afterCommit ? "new" : "old");
        }
    }
}

// A child process makes one new store after another and is killed at some point of one: every
// store it left opens, as a whole store or as none made anew, and takes a save.
TEST_F(ObjectStoreTest, KillingTheProcessWhileItMakesStoresLeavesEachWholeOrAbsent) {
    for (const char* journal : {"TRUNCATE", "WAL"}) {
        SCOPED_TRACE(journal);
        const fs::path folder = env.dataRoot() / (std::string("made-") + journal);
        fs::create_directories(folder);
        const Dictionary options{{PersistentStore::kSQLitePragmasOption, Value(Dictionary{{"journal_mode", Value(journal)}})}};
        int made[2];
        ASSERT_EQ(pipe(made), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The number names the file and is sent to the parent as a single byte. It wraps after
            // 99, so a fast child comes back to stores it has already made.
            for (char i = 0;; i = char((i + 1) % 100)) {
                auto coordinator = std::make_shared<PersistentStoreCoordinator>(shelfModel(false, false, true));
                // A failed creation ends the child with _exit, which skips the test runner's exit
                // handlers inherited through the fork. The parent sees it as a normal exit and not
                // as a signal.
                if (!coordinator->addPersistentStore(PersistentStore::kSQLiteStoreType,
                                                     folder / (std::to_string(i) + ".SQLStore"), options))
                    _exit(1);
                (void)!write(made[1], &i, 1);
            }
        }
        char last = 0;
        // Waits for three finished stores, numbers 0 to 2, so the kill falls after the child has
        // got going.
        for (int i = 0; i < 3; ++i) ASSERT_EQ(read(made[0], &last, 1), 1);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // The child may have made more stores between the third one and the kill: the one it
        // was killed in is the one after the last it reported.
        close(made[1]);
        // Reads until end of file. That end comes only because the parent has closed its own
        // writing end and the child is dead; with either still holding it open, the last read
        // would block for good.
        for (char more = 0; read(made[0], &more, 1) == 1;) last = more;
        close(made[0]);
        EXPECT_TRUE(WIFSIGNALED(status)) << "every creation succeeded until the kill";
        // Goes one past the last reported store to take in the one being made at the kill. If 4
        // was the last number reported, 0 to 5 are opened.
        for (int i = 0; i <= last + 1; ++i) {
            SCOPED_TRACE(i);
            auto coordinator = std::make_shared<PersistentStoreCoordinator>(shelfModel(false, false, true));
            auto store = coordinator->addPersistentStore(PersistentStore::kSQLiteStoreType,
                                                         folder / (std::to_string(i) + ".SQLStore"), options);
            ASSERT_TRUE(store) << store.error().description;
            auto context = ManagedObjectContext::create(ManagedObjectContext::ConcurrencyType::Confinement);
            context->setPersistentStoreCoordinator(coordinator);
            addItem(*context, "kept", i);
            ASSERT_TRUE(context->save());
            // Exactly one row shows that the store held none before and that the save went in.
            EXPECT_EQ(*context->countForFetchRequest(FetchRequest("Item")), 1u);
        }
        // A name that begins with a dot counts as left over from an unfinished creation, unless it
        // ends in "-wal" or "-shm". The stores themselves begin with a digit and pass.
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            EXPECT_FALSE(name.starts_with(".") && !name.ends_with("-wal") && !name.ends_with("-shm")) << name << " left behind";
        }
    }
}

// Rows written in bulk take the numbers from the first one given on, in order; a first number
// not above every stored row's fails the save rather than numbering a row out of order.
TEST_F(ObjectStoreTest, RowsWrittenInBulkAreNumberedInOrderFromTheFirstAboveTheStoredRows) {
    struct Case {
        std::int64_t first; // the stored rows are 1, 3 and 4
        bool saved;
    };
    // Next above the stored rows, above them with a gap, equal to the highest, and a free number
    // below it. The last one shows that being unused is not enough.
    for (const Case c : {Case{5, true}, Case{9, true}, Case{4, false}, Case{2, false}}) {
        SCOPED_TRACE(c.first);
        fs::remove(path(PersistentStore::kSQLiteStoreType));
        auto context = open();
        std::vector<std::shared_ptr<ManagedObject>> items;
        for (int i = 0; i < 4; ++i) items.push_back(addItem(*context, "old", i));
        ASSERT_TRUE(context->save());
        // The four items were numbered 1 to 4; removing the second leaves 1, 3 and 4 with a hole
        // at 2.
        context->deleteObject(items[1]);
        ASSERT_TRUE(context->save());
        auto item = context->persistentStoreCoordinator()->managedObjectModel()->entityNamed("Item");
        std::vector<std::int64_t> numbers;
        // The write is only queued here and runs inside save(). An error it returns makes that
        // save fail, which is how a bad first number reaches the caller.
        context->addStoreWrite([&](PersistentStore& store) -> Status {
            // Writes three rows, calling back with row indexes 0 to 2. Values are set by their
            // position in the column list, so 0 is the name and 1 the rank, giving ranks 10, 11
            // and 12.
            Status status =
                store.insertRows(*item, {"name", "rank"}, c.first, 3, [&](std::size_t row, PersistentStore::RowValues& values) {
                    values.text(0, "bulk");
                    values.value(1, static_cast<int>(10 + row));
                });
            if (!status) return status;
            // Reads the table back during the same save, so the new rows have to be visible before
            // the commit.
            auto rows = store.selectRows(*item, FetchRequest("Item"), false, false);
            if (!rows) return rows.error();
            for (const auto& row : *rows) numbers.push_back(row.primaryKey);
            return status;
        });
        EXPECT_EQ(static_cast<bool>(context->save()), c.saved);
        auto fresh = open();
        if (c.saved) {
            EXPECT_EQ(numbers, (std::vector<std::int64_t>{1, 3, 4, c.first, c.first + 1, c.first + 2}));
            EXPECT_EQ(fetchNames(*fresh, "rank >= %@", {10}), (std::vector<std::string>{"bulk", "bulk", "bulk"}));
        } else {
            EXPECT_TRUE(fetchNames(*fresh, "rank >= %@", {10}).empty()) << "a failed write leaves no row";
        }
    }
}

// Two processes that make the same new store at once end up in one store: both saves are in it.
TEST_F(ObjectStoreTest, TwoProcessesMakingTheSameStoreShareIt) {
    // Repeated because the outcome hangs on how the two processes interleave, and one round might
    // not make them collide.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const fs::path file = env.dataRoot() / ("shared-" + std::to_string(round) + ".SQLStore");
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // Runs in both processes, each with a coordinator made after the fork. It reports by its
        // return value, since an EXPECT failing in the child would not reach the parent's results.
        auto saveOne = [&](const std::string& name) {
            char byte;
            // Blocks until the parent releases both sides, so neither gets a head start from the
            // fork.
            if (read(go[0], &byte, 1) != 1) return false;
            auto coordinator = std::make_shared<PersistentStoreCoordinator>(shelfModel());
            if (!coordinator->addPersistentStore(PersistentStore::kSQLiteStoreType, file, {})) return false;
            auto context = ManagedObjectContext::create(ManagedObjectContext::ConcurrencyType::Confinement);
            context->setPersistentStoreCoordinator(coordinator);
            addItem(*context, name, 1);
            return static_cast<bool>(context->save());
        };
        // _exit keeps the child from running the rest of the test and the runner's cleanup a
        // second time; its status carries the result.
        if (child == 0) _exit(saveOne("child") ? 0 : 1);
        // Two bytes, one for each process, as each reads exactly one.
        ASSERT_EQ(write(go[1], "xx", 2), 2); // both start together
        EXPECT_TRUE(saveOne("parent"));
        int status = 0;
        waitpid(child, &status, 0);
        close(go[0]);
        close(go[1]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        auto coordinator = std::make_shared<PersistentStoreCoordinator>(shelfModel());
        ASSERT_TRUE(coordinator->addPersistentStore(PersistentStore::kSQLiteStoreType, file, {}));
        auto reader = ManagedObjectContext::create(ManagedObjectContext::ConcurrencyType::Confinement);
        reader->setPersistentStoreCoordinator(coordinator);
        // Sorted by name because both rows have rank 1, which would leave their order open.
        EXPECT_EQ(fetchNames(*reader, "rank > 0", {}, {{"name", true}}), (std::vector<std::string>{"child", "parent"}));
    }
}

// Rows written in bulk ride the next save's transaction with the objects' changes: a failed
// commit loses neither, and the retry writes both once.
TEST_F(ObjectStoreTest, StoreWritesCommitWithTheObjectsAndStayAfterAFailedSave) {
    for (const std::string type : {PersistentStore::kSQLiteStoreType, PersistentStore::kBinaryStoreType}) {
        SCOPED_TRACE(type);
        fs::remove(path(type));
        auto context = open(type);
        for (int i = 0; i < 4; ++i) addItem(*context, "old", i);
        ASSERT_TRUE(context->save());
        auto model = context->persistentStoreCoordinator()->managedObjectModel();
        auto item = model->entityNamed("Item");
        // Counts how often the queued write runs, and so tells one run per save attempt from a
        // repeat.
        int runs = 0;
        context->addStoreWrite([&](PersistentStore& store) -> Status {
            ++runs;
            // Asked for inside the write instead of being fixed beforehand, because a bulk insert
            // has to start above the stored rows as they are when it runs.
            auto max = store.maxPrimaryKey(*item);
            if (!max) return max.error();
            if (Status status = store.insertRows(*item, {"name", "rank"}, *max + 1, 2,
                                                 [&](std::size_t row, PersistentStore::RowValues& values) {
                                                     values.text(0, "bulk");
                                                     values.value(1, static_cast<int>(10 + row));
                                                 });
                !status)
                return status;
            FetchRequest old("Item");
            // Removes the old rows with ranks 0 and 1. The bulk rows of the same write have ranks
            // 10 and 11 and are not touched.
            old.predicate = *Predicate::predicateWithFormat("rank < %@", {2});
            return store.deleteRows(*item, old);
        });
        addItem(*context, "object", 20);
        EXPECT_TRUE(context->hasChanges());
        auto store = context->persistentStoreCoordinator()->persistentStores().front();
        // Makes one commit fail after the write has run, so both its rows and the new object have
        // to be taken back.
        store->failNextCommitsForTesting(1);
        EXPECT_FALSE(context->save());
        EXPECT_TRUE(context->hasChanges());
        // No bulk row is visible and the four old rows are back, while the unsaved object still
        // shows because the context kept it.
        EXPECT_EQ(fetchNames(*context, "rank >= %@", {0}), (std::vector<std::string>{"old", "old", "old", "old", "object"}));

        ASSERT_TRUE(context->save());
        EXPECT_FALSE(context->hasChanges());
        // Once for the failed save and once for the retry. A successful save drops the write from
        // the queue.
        EXPECT_EQ(runs, 2);
        auto fresh = open(type);
        // Ranks 2 and 3, then 10 and 11, then 20: the bulk rows appear once although the write ran
        // twice.
        EXPECT_EQ(fetchNames(*fresh, "rank >= %@", {0}), (std::vector<std::string>{"old", "old", "bulk", "bulk", "object"}));
    }
}

// Counts kept per value follow inserts, changes of the value, deletions one by one and in bulk,
// and rows without a value, in both store types; a store made before gains them when opened.
TEST_F(ObjectStoreTest, CountsKeptPerValueFollowEveryChangeOfTheRows) {
    for (const std::string type : {PersistentStore::kSQLiteStoreType, PersistentStore::kBinaryStoreType}) {
        SCOPED_TRACE(type);
        {
            auto before = open(type);
            // Saved under a model that keeps no counts, so the reopening below has to work them
            // out from rows already there.
            for (int rank : {1, 2, 2}) addItem(*before, "old", rank);
            ASSERT_TRUE(before->save());
        }
        auto context = open(type, shelfModel(false, false, true));
        // Each rank's rows as read from the store, beside the same counted from the objects.
        auto counted = [&] {
            FetchRequest groups("Item");
            groups.sortDescriptors = {{"rank", false}};
            // With no attribute to run over, "count:" counts the rows of each group, including the
            // group that has no rank.
            groups.propertiesToFetch = {std::string("rank"), ExpressionDescription{"n", "count:", {}, AttributeType::Integer64}};
            groups.propertiesToGroupBy = {"rank"};
            std::vector<std::string> read;
            EXPECT_TRUE(context->enumerateDictionaryFetchRequest(groups, [&](Array& values) {
                read.push_back((values[0].isNull() ? std::string("none") : std::to_string(values[0].integerValue())) + "x" +
                               std::to_string(values[1].integerValue()));
            }));
            auto total = context->countForFetchRequest(FetchRequest("Item"));
            EXPECT_TRUE(total);
            // Adds the plain count as a last entry, so the groups and the total are checked
            // together. Ranks 2, 2 and 1 give "2x2", "1x1", "all 3".
            read.push_back("all " + std::to_string(total ? *total : 0));
            return read;
        };
        // Works out the same list from the objects. The descending sort puts equal ranks side by
        // side, so one pass can count each run of them.
        auto live = [&] {
            FetchRequest every("Item");
            every.sortDescriptors = {{"rank", false}};
            auto objects = context->executeFetchRequest(every);
            EXPECT_TRUE(objects);
            std::vector<std::string> read;
            // Can equal neither a number nor "none", so the first object is sure to open an entry.
            std::string last = "?";
            for (const auto& object : *objects) {
                const Value rank = object->valueForKey("rank");
                const std::string name = rank.isNull() ? std::string("none") : std::to_string(rank.integerValue());
                // A new rank opens an entry at zero, and the lines below raise it by one per
                // object: two objects of rank 5 go from "5x0" through "5x1" to "5x2". The search
                // for 'x' is sound because "none" has no such letter.
                if (name != last) read.push_back(name + "x0");
                last = name;
                const auto at = read.back().find('x');
                read.back() = name + "x" + std::to_string(std::stoi(read.back().substr(at + 1)) + 1);
            }
            read.push_back("all " + std::to_string(objects->size()));
            return read;
        };
        EXPECT_EQ(counted(), (std::vector<std::string>{"2x2", "1x1", "all 3"}));

        std::vector<std::shared_ptr<ManagedObject>> added;
        for (int rank : {5, 5, 2, 7}) added.push_back(addItem(*context, "new", rank));
        added.push_back(context->insertNewObjectForEntityForName("Item")); // no rank
        ASSERT_TRUE(context->save());
        EXPECT_EQ(counted(), live());
        // Together with the changes below, this covers a move between two ranks, a change that
        // must leave the counts alone, a move from no rank to one, and a deletion that takes rank
        // 7 back down.
        added[0]->setValueForKey(Value(7), "rank");
        added[1]->setValueForKey(Value("renamed"), "name"); // the rank stays
        added[4]->setValueForKey(Value(1), "rank");
        context->deleteObject(added[3]);
        ASSERT_TRUE(context->save());
        EXPECT_EQ(counted(), live());
        // Spelled out as well, so that the two lambdas cannot agree on a wrong answer. The eight
        // rows less the deleted one make seven.
        EXPECT_EQ(counted(), (std::vector<std::string>{"7x1", "5x1", "2x3", "1x2", "all 7"}));
        auto entity = context->persistentStoreCoordinator()->managedObjectModel()->entityNamed("Item");
        // The entity is captured by value, because the write runs later, inside save(). It deletes
        // three rows of rank 2 and two of rank 1 in one call, leaving two rows.
        context->addStoreWrite([entity](PersistentStore& store) {
            FetchRequest low("Item");
            low.predicate = *Predicate::predicateWithFormat("rank < 3", {});
            return store.deleteRows(*entity, low);
        });
        ASSERT_TRUE(context->save());
        // The bulk deletion went to the store and past the context's objects, so the context is
        // reset before live() reads through it again.
        context->reset();
        EXPECT_EQ(counted(), (std::vector<std::string>{"7x1", "5x1", "all 2"}));
        EXPECT_EQ(counted(), live());
    }

    // The counts are what is read: a count changed behind the store's back shows.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path(PersistentStore::kSQLiteStoreType).c_str(), &db), SQLITE_OK);
    // Changes the kept count for rank 7 from 1 to 40 and leaves the item rows as they are, so the
    // two sources now disagree.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE \"Z_Item_rank_COUNTS\" SET Z_COUNT = 40 WHERE Z_VALUE = 7", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto context = open(PersistentStore::kSQLiteStoreType, shelfModel(false, false, true));
    auto total = context->countForFetchRequest(FetchRequest("Item"));
    ASSERT_TRUE(total);
    // 40 for rank 7 plus 1 for rank 5, although the table holds two rows: the total is added up
    // from the kept counts, and opening the store did not rebuild them.
    EXPECT_EQ(*total, 41u);
}
