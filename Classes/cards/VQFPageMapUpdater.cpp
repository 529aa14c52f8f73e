/*
 * Turns a page-map document into an installed folder holding the comment-free document, one XML
 * file for each accepted page and an archive of the map. Comments are stripped first, then the
 * text is split into a header, which supplies the version, and page chunks, which supply the
 * entries. Everything is staged in the temp directory before the current one is touched. The
 * remaining functions load an installed map or create an updater from a cached or bundled
 * document.
 */
#include "Classes/cards/VQFPageMapUpdater.h"

#include "Classes/cards/VQFPageMapEntryWrapper.h"
#include "Classes/cards/VQFPageMapWrapper.h"
#include "Classes/cards/VQFPath.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/RegularExpression.h"
#include "platform/system/Bundle.h"

namespace fs = std::filesystem;
using platform::FileManager;

namespace {

// "[\s\S]" in place of "(\s|.)": the same characters without a nested alternation, so a missing
// end tag costs a bounded scan instead of exponential backtracking.
constexpr const char* kCommentPattern = R"(<!--[\s\S]*?-->)";
// Greedy on purpose: it reaches from the first opening "pages" tag to the last closing one, so the
// whole list is taken in one match.
constexpr const char* kPagesPattern = R"(<\s*\bpages\b[\s\S]*<\s*/\s*pages\s*>)";
// The word boundaries keep "pages" and "page_map" from matching as "page". The first branch takes
// a self-closing element and cannot cross a ">"; the second stops at the nearest closing tag,
// which keeps neighbouring pages in separate chunks.
constexpr const char* kPagePattern = R"((<\s*\bpage\b[^/>]*?/\s*>)|(<\s*\bpage\b[\s\S]*?<\s*/\s*page\s*>))";

platform::Result<platform::RegularExpression> expression(const char* pattern) {
    platform::RegularExpression::Options options;
    options.caseInsensitive = true;
    return platform::RegularExpression::compile(pattern, options);
}

platform::Data bytes(const std::string& text) { return platform::Data(text.begin(), text.end()); }

// An unreadable file and an empty one both give null, so an updater made here has at least one
// byte to parse.
std::unique_ptr<VQFPageMapUpdater> updaterFromFile(const fs::path& path) {
    auto data = FileManager::contentsOfFile(path);
    if (!data || data->empty()) return nullptr;
    return std::make_unique<VQFPageMapUpdater>(std::move(*data));
}

} // namespace

platform::Result<std::string> VQFPageMapUpdater::removeCommentsFromXMLString(const std::string& text) {
    auto comments = expression(kCommentPattern);
    if (!comments) return comments.error();
    return comments->replacingMatches(text, "");
}

// Cuts out the first match and joins what surrounds it: a match at 10 with length 20 keeps
// characters 0 to 9 and everything from 30 on. Text without a page list is returned unchanged,
// which is not an error.
platform::Result<std::string> VQFPageMapUpdater::pageMapXMLWithoutPagesFromFullPageMapXML(const std::string& text) {
    auto pages = expression(kPagesPattern);
    if (!pages) return pages.error();
    auto match = pages->firstMatch(text);
    if (!match) return match.error();
    if (!*match) return text;
    return text.substr(0, (*match)->location) + text.substr((*match)->location + (*match)->length);
}

platform::Result<std::vector<std::string>> VQFPageMapUpdater::findPageXMLChunksFromPageMapXML(const std::string& text) {
    auto page = expression(kPagePattern);
    if (!page) return page.error();
    auto found = page->matches(text);
    if (!found) return found.error();
    std::vector<std::string> chunks;
    for (const auto& m : *found) chunks.push_back(text.substr(m.location, m.length));
    return chunks;
}

bool VQFPageMapUpdater::isInstallablePageName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The unsigned type matters because std::isalnum is undefined for negative values. Path
    // separators fail this test, so "a/b" is refused while "top-10.v2" passes.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

// Stops at the first failure without undoing anything: items moved before it stay in the
// destination.
bool VQFPageMapUpdater::moveContentsOfDirectory(const fs::path& source, const fs::path& destination, bool overwriteIfExists) {
    auto items = FileManager::contentsOfDirectory(source, true);
    if (!items) return false;
    for (const platform::FileItem& item : *items) {
        // Joining an empty name would yield the destination itself, which the overwrite branch
        // would then remove.
        if (item.name.empty()) return false;
        const fs::path target = destination / item.name;
        if (overwriteIfExists && FileManager::fileExists(target)) (void)FileManager::removeItem(target);
        if (!FileManager::moveItem(item.path, target)) return false;
    }
    return true;
}

std::shared_ptr<VQFPageMap> VQFPageMapUpdater::updatePageMapSynchronously() {
    skippedPageNames_.clear();
    const std::string document(pageMapXMLData_.begin(), pageMapXMLData_.end());
    // Has to come before the chunk search, or a commented-out page would be installed like a live
    // one.
    auto text = removeCommentsFromXMLString(document);
    if (!text) return nullptr;
    auto header = pageMapXMLWithoutPagesFromFullPageMapXML(*text);
    if (!header) return nullptr;
    // The header is parsed on its own, so the wrapper's map has a version but no entries yet.
    auto wrapper = VQFPageMapWrapper::initWithPageMapXML(*header);
    if (!wrapper) return nullptr;
    auto chunks = findPageXMLChunksFromPageMapXML(*text);
    if (!chunks) return nullptr;

    const fs::path temp = VQFPath::pathForPageMapTempDirectory();
    (void)FileManager::removeItem(temp);
    (void)FileManager::createDirectory(temp, true);
    // The staging folder is swapped in whole, so its files are written plainly and synced once.
    std::vector<platform::StagedFile> files;
    files.push_back({temp / kPageMapFileName, bytes(*text)});

    std::shared_ptr<VQFMutablePageMap> map = wrapper->pageMap();
    for (const std::string& chunk : *chunks) {
        auto page = VQFPageMapEntryWrapper::initWithPageXML(chunk);
        // One malformed page abandons the whole installation; at this point only the temp
        // directory has been changed.
        if (!page) return nullptr;
        const auto& name = page->entry()->pageName();
        // A name that is no plain file name could write outside the folder: left out.
        if (!name || !isInstallablePageName(*name)) {
            skippedPageNames_.push_back(name.value_or(""));
            continue;
        }
        // When a name repeats, the map keeps the later entry.
        map->setPageMapEntry(page->entry(), *name);
        files.push_back({temp / (*name + ".xml"), bytes(chunk)});
    }
    // The archive is made after the loop because it must contain every accepted entry.
    files.push_back({temp / kArchiveFileName, platform::KeyedArchiver::archivedData(platform::ArchiveNode(map))});
    if (!FileManager::writeStagedFiles(files)) return nullptr;

    const fs::path current = VQFPath::pathForPageMapCurrentDirectory();
    // An exchange needs a folder on both sides, so a first installation takes the other branch and
    // simply moves the temp folder into place.
    if (FileManager::isDirectory(current)) {
        if (!FileManager::exchangeItems(temp, current)) return nullptr;
        // "current" now holds the new installation; the old one, in "_temp", becomes "previous".
        // Nothing reads "previous", so failing to keep it does not fail the installation.
        const fs::path previous = VQFPath::pathForPageMapPreviousDirectory();
        (void)FileManager::removeItem(previous);
        (void)FileManager::moveItem(temp, previous);
    } else {
        (void)FileManager::removeItem(current); // a file in the folder's place
        if (!FileManager::moveItem(temp, current)) return nullptr;
    }
    return map;
}

// Reads only the archive, not the XML. A missing file, a failed decode or a root object of another
// class gives null.
std::shared_ptr<VQFPageMap> VQFPageMapUpdater::createCurrentPageMap() {
    auto data = FileManager::contentsOfFile(VQFPath::pathForPageMapCurrentDirectory() / kArchiveFileName);
    if (!data) return nullptr;
    auto object = platform::KeyedUnarchiver::unarchiveObject(*data, VQFPageMap::archivableClasses());
    if (!object) return nullptr;
    return std::dynamic_pointer_cast<VQFPageMap>(*object);
}

std::unique_ptr<VQFPageMapUpdater> VQFPageMapUpdater::createPageMapUpdaterFromCurrentCachedPageMapXML() {
    return updaterFromFile(VQFPath::pathForPageMapCurrentDirectory() / kPageMapFileName);
}

std::unique_ptr<VQFPageMapUpdater> VQFPageMapUpdater::createPageMapUpdaterFromAppBundlePageMapXML() {
    return updaterFromFile(platform::Bundle::mainBundle()->pathForResource("page_map", "xml"));
}
