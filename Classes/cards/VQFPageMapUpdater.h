#pragma once

#include "Classes/cards/VQFPageMap.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Installs a page-map document: its header becomes the page map, each page element its template
// file. The installation is built whole in "_temp" and then exchanged with "current" in one
// step, so a failure at any point leaves "current" a whole installation, old or new. Runs on the
// caller's thread.
class VQFPageMapUpdater {
public:
    static constexpr const char* kPageMapFileName = "page_map.xml";
    static constexpr const char* kArchiveFileName = "vq_p_m.pgm";

    explicit VQFPageMapUpdater(platform::Data pageMapXMLData) : pageMapXMLData_(std::move(pageMapXMLData)) {}

    // None when the installation failed.
    std::shared_ptr<VQFPageMap> updatePageMapSynchronously();

    static bool moveContentsOfDirectory(const std::filesystem::path& source, const std::filesystem::path& destination,
                                        bool overwriteIfExists);
    // The three text passes; each fails when the text makes the matcher breach its limits.
    static platform::Result<std::string> removeCommentsFromXMLString(const std::string& text);
    static platform::Result<std::vector<std::string>> findPageXMLChunksFromPageMapXML(const std::string& text);
    static platform::Result<std::string> pageMapXMLWithoutPagesFromFullPageMapXML(const std::string& text);
    // Page names become file names: letters, digits, "_", "-" and "." only, never "." or "..".
    static bool isInstallablePageName(const std::string& name);

    static std::shared_ptr<VQFPageMap> createCurrentPageMap();
    static std::unique_ptr<VQFPageMapUpdater> createPageMapUpdaterFromCurrentCachedPageMapXML();
    static std::unique_ptr<VQFPageMapUpdater> createPageMapUpdaterFromAppBundlePageMapXML();

    const platform::Data& pageMapXMLData() const { return pageMapXMLData_; }
    // Names of pages left out of the last installation because they cannot be file names.
    const std::vector<std::string>& skippedPageNames() const { return skippedPageNames_; }

private:
    platform::Data pageMapXMLData_;
    std::vector<std::string> skippedPageNames_;
};
