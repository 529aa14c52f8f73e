#pragma once

#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/Model/_VQDSearchHistory.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The root of the search history (one per store) and the class of its standard stack:
// model "searchhistory", store file "SearchHistoryModel" in the format-3 folder.
class VQDSearchHistory : public _VQDSearchHistory {
public:
    static std::string standardModelMOMFilename();
    static std::vector<std::string> standardModelStoreFilenames();
    static std::vector<std::string> standardModelStoreTypes();
    static std::vector<std::filesystem::path> standardModelStoreURLs();
    static std::shared_ptr<VQDCoreDataStack> standardStack();
    static void standardStackDidReset();
    // The model, as the application bundle ships it; registered on first use of the class.
    static std::shared_ptr<platform::ManagedObjectModel> makeModel();

    void awakeFromInsert() override;
};
