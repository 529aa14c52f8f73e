#pragma once

#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

// A case on the standard search-history store of a fresh home, its main context and its root.
class SearchHistoryStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        stack = VQDSearchHistory::standardStack();
        ASSERT_TRUE(stack->setUpModel());
        context = stack->modelMOC();
        root = VQDSearchHistory::insertInManagedObjectContext(*context);
    }
    void TearDown() override { stack->setDownModel(); }

    platform::TestEnvironment env;
    std::shared_ptr<VQDCoreDataStack> stack;
    std::shared_ptr<platform::ManagedObjectContext> context;
    std::shared_ptr<VQDSearchHistory> root;
};
