#pragma once

#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/Model/_VQDBook.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The root of the bookmarks (one per store) and the class of its standard stack: model
// "book", store file "BookModel" in the format-3 folder.
class VQDBook : public _VQDBook {
public:
    static std::string standardModelMOMFilename();
    static std::vector<std::string> standardModelStoreFilenames();
    static std::vector<std::string> standardModelStoreTypes();
    static std::vector<std::filesystem::path> standardModelStoreURLs();
    static std::shared_ptr<VQDCoreDataStack> standardStack();
    static void standardStackDidReset();
    static std::shared_ptr<platform::ManagedObjectModel> makeModel();

    void awakeFromInsert() override;
};
