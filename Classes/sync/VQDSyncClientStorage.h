#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

// Where the sync representatives leave the client-storage values they keep ("last_search", the
// bookmark counters). The client-storage manager installs itself at launch; until it does, the
// values are recorded here and read back from here.
class VQDSyncClientStorage {
public:
    static constexpr const char* kLastSearchTimestampKey = "last_search";
    static constexpr const char* kNumTrackBookmarksKey = "num_bookmarks_tr";
    static constexpr const char* kNumArtistBookmarksKey = "num_bookmarks_ar";
    static constexpr const char* kNumAlbumBookmarksKey = "num_bookmarks_al";

    using Reader = std::function<std::string(const std::string& key)>;
    using Writer = std::function<void(const std::map<std::string, std::string>& pairs)>;

    static void install(Reader reader, Writer writer);
    static void resetForTesting();
    static std::string currentValueFor(const std::string& key);
    static void updateWithKeyValuePairs(const std::map<std::string, std::string>& pairs);

private:
    static std::mutex& mutex();
};
