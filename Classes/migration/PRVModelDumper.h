#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Archivable;
}
class PeravoItem;
class PeravoItemList;
class PeravoQuery;

// Prints an older search-history or bookmark file (format 1 or format 2) as indented text
// lines, for diagnosing what a migration was given. Reads only; used on one thread.
class PRVModelDumper {
public:
    enum ModelType : unsigned { SearchHistory = 1, Book = 2 };

    PRVModelDumper(std::filesystem::path modelURL, unsigned type, unsigned format);

    std::string dumpToString();
    // Writes the dump as "_dump.txt" into the folder; failures are ignored.
    void dumpToURL(const std::filesystem::path& folder);

    const std::filesystem::path& modelURL() const { return modelURL_; }
    unsigned type() const { return type_; }
    unsigned format() const { return format_; }
    const std::vector<std::string>& dumpLines() const { return dumpLines_; }
    // Why the last dump could not read the file (unreadable, or not what the format holds);
    // none when it was read, an empty file or package included.
    const std::optional<std::string>& failure() const { return failure_; }
    // Where format 1 keeps one results file per search: beside the dumped file.
    std::filesystem::path format1BlobFolderURL() const { return modelURL_.parent_path() / "query_audio"; }

    bool includeGeneralDetails = false;
    bool includeArtistAlbumTrackDrillDown = false;
    bool includeExternalLinkDetails = false;
    bool includeLyricsDetails = false;
    bool includeGalleryImageDetails = false;
    bool includeTextDetails = false;

    static std::string stringForQueryType(long type);
    static std::string stringFromModelType(long type);
    static std::string dateStringFromUUID(const std::optional<std::string>& uuid);

private:
    void add(std::string line) { dumpLines_.push_back(std::move(line)); }
    void dumpFormat1File();
    void dumpFormat2File();
    std::string sectionTitle(const std::string& key) const;
    void dumpItem(const std::shared_ptr<platform::Archivable>& object, int level, bool detailed, bool drillDown);
    void dumpItemList(const std::shared_ptr<platform::Archivable>& object, int level, const std::string& name, bool detailed,
                      bool drillDown);
    void dumpQuery(const PeravoQuery& query, int level, bool detailed, bool drillDown);
    void dumpLongText(const std::string& prefix, const std::string& name, const std::optional<std::string>& text);

    std::filesystem::path modelURL_;
    unsigned type_;
    unsigned format_;
    std::vector<std::string> dumpLines_;
    std::optional<std::string> failure_;
};
