#pragma once

#include "Classes/Model/VQDSearchHistory.h"

// The standard search-history store, set down at the end of the test (the test environment
// then forgets it). Declare after the TestEnvironment.
struct FreshSearchHistory {
    FreshSearchHistory() = default;
    ~FreshSearchHistory() { VQDSearchHistory::standardStack()->setDownModel(); }
    FreshSearchHistory(const FreshSearchHistory&) = delete;
    FreshSearchHistory& operator=(const FreshSearchHistory&) = delete;
};
