#pragma once

#include "Classes/Model/VQDSearchHistory.h"

// The standard search-history store outlives a test environment: each test opens it afresh
// under its own data root and sets it down at the end. Declare after the TestEnvironment.
struct FreshSearchHistory {
    FreshSearchHistory() { VQDSearchHistory::standardStackDidReset(); }
    ~FreshSearchHistory() {
        VQDSearchHistory::standardStack()->setDownModel();
        VQDSearchHistory::standardStackDidReset();
    }
    FreshSearchHistory(const FreshSearchHistory&) = delete;
    FreshSearchHistory& operator=(const FreshSearchHistory&) = delete;
};
