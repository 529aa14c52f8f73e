#pragma once

#include "Classes/Model/VQDCoreDataStack.h"
#include "platform/foundation/NotificationCenter.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The shared stack of a store class: one store (SQLite unless told) in the format-3 folder with
// a main-queue context. Made on first use and forgotten when it announces its set-down, so the
// next use gets a fresh one.
class VQDStandardStack {
public:
    VQDStandardStack(std::string MOMName, std::string storeFileName, std::string storeType = NSSQLiteStoreType);
    VQDStandardStack(const VQDStandardStack&) = delete;
    VQDStandardStack& operator=(const VQDStandardStack&) = delete;

    const std::string& MOMFilename() const { return MOMName_; }
    std::vector<std::string> storeFilenames() const { return {storeFileName_}; }
    std::vector<std::string> storeTypes() const { return {storeType_}; }
    std::vector<std::filesystem::path> storeURLs() const;

    std::shared_ptr<VQDCoreDataStack> stack();
    // The observer of the stack's set-down: stops observing and forgets the stack.
    void stackDidReset();

private:
    std::string MOMName_;
    std::string storeFileName_;
    std::string storeType_;
    std::mutex mutex_;
    std::shared_ptr<VQDCoreDataStack> stack_;
    platform::ObserverToken observer_;
};
