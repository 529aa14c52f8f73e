/*
 * Follows one user record through a save and a reopening of its store: new counts are 0 and new
 * dates distantPast(), and values saved through one stack must be readable through the next. The
 * order matters: setUpModel() comes before modelMOC() is used, save() before setDownModel(), and
 * after that standardStack() hands out a fresh stack.
 */
#include "Classes/sync/VQDVarnelloUser.h"

#include "platform/data/FetchRequest.h"
#include "platform/data/ManagedObjectContext.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Fetches by entity name alone and takes the first result, which is enough because the test
// inserts a single user. A failed fetch, an empty result and an object of another class all come
// back as nullptr.
std::shared_ptr<VQDVarnelloUser> theUser(platform::ManagedObjectContext& context) {
    platform::FetchRequest request;
    request.entityName = VQDVarnelloUser::kEntityName;
    auto found = context.executeFetchRequest(request);
    if (!found || found->empty()) return nullptr;
    return std::dynamic_pointer_cast<VQDVarnelloUser>(found->front());
}

} // namespace

TEST(VQDVarnelloUserTest, StatisticsStartAtNothingAndOutliveTheStack) {
    platform::TestEnvironment env;
    auto stack = VQDVarnelloUser::standardStack();
    EXPECT_EQ(VQDVarnelloUser::standardStack(), stack);
    EXPECT_FALSE(stack->isModelSetUp()) << "its owner sets it up";
    ASSERT_TRUE(stack->setUpModel());
    auto context = stack->modelMOC();
    auto user =
        std::dynamic_pointer_cast<VQDVarnelloUser>(context->insertNewObjectForEntityForName(VQDVarnelloUser::kEntityName));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->varnellouserFailedSyncCountValue(), 0);
    EXPECT_EQ(user->varnellouserSuccessfulSyncCountValue(), 0);
    EXPECT_EQ(user->varnellouserLastSuccessfulSyncDate(), platform::Date::distantPast());
    EXPECT_EQ(user->varnellouserLastSyncAttemptDate(), platform::Date::distantPast());
    user->setVarnellouserSuccessfulSyncCountValue(3);
    user->setVarnellouserLastSyncAttemptDate(platform::Date(1000));
    ASSERT_TRUE(context->save());
    // One filename and one store type give one URL, hence front().
    const auto file = VQDCoreDataStack::standardModelStoreURLsForFilenames({"UserModel"}, {NSBinaryStoreType}).front();
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(file.filename(), "UserModel.BINStore");

    // Set down, the stack is forgotten; the next one reads what was saved.
    stack->setDownModel();
    auto next = VQDVarnelloUser::standardStack();
    // The old stack is still held here, so a new object cannot land at the same address and the
    // comparison is reliable.
    EXPECT_NE(next, stack);
    ASSERT_TRUE(next->setUpModel());
    auto again = theUser(*next->modelMOC());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->varnellouserSuccessfulSyncCountValue(), 3);
    EXPECT_EQ(again->varnellouserLastSyncAttemptDate(), platform::Date(1000));
    EXPECT_EQ(again->varnellouserLastSuccessfulSyncDate(), platform::Date::distantPast());
    next->setDownModel();
}
