#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class VQDGrabberOperation;

// Four small facts about the user's use of the application (bookmark counts by kind and the
// time of the last music search), kept as texts in the user defaults and mirrored to the
// server's client storage ("putClientStorage") on every change. Any thread: writes are stored
// and uploaded in the order they arrive, one upload at a time.
class CookieStorageManager : public std::enable_shared_from_this<CookieStorageManager> {
public:
    enum class Key { lastSearchTimestamp = 0, numTrackBookmarks = 1, numArtistBookmarks = 2, numAlbumBookmarks = 3 };
    static constexpr const char* kWrittenOnceDefaultsKey = "userDefaultBookmarksWrittenToClientStorageOnceKey";
    static constexpr const char* kFailureLogPrefix = "method=putClientStorage failed with response status: ";

    // What a bookmark holds, as far as the counts care.
    enum class BookmarkKind { track, artist, album, other };
    // Lists the stored bookmarks' kinds and answers once, on the main queue; none on failure.
    using BookmarkLister = std::function<void(std::function<void(std::optional<std::vector<BookmarkKind>>)>)>;

    static std::shared_ptr<CookieStorageManager> sharedInstance();
    static void resetForTesting();

    static const char* rawValue(Key key);
    // Exact match only, letter case included.
    static std::optional<Key> keyNamed(const std::string& text);
    static std::string lastSearchTimestampKey() { return rawValue(Key::lastSearchTimestamp); }
    static std::string numTrackBookmarksKey() { return rawValue(Key::numTrackBookmarks); }
    static std::string numArtistBookmarksKey() { return rawValue(Key::numArtistBookmarks); }
    static std::string numAlbumBookmarksKey() { return rawValue(Key::numAlbumBookmarks); }

    // The bookmark store's side, installed at launch; without it a recount finds nothing.
    static void setBookmarkLister(BookmarkLister lister);

    // Launch: recounts once per installation that predates this mirror, never on a fresh one.
    void initialize();
    // Pairs whose text names no key are dropped; the rest are stored and uploaded.
    void updateWithKeyValuePairs(const std::map<std::string, std::string>& pairs);
    // The stored text, or the empty text.
    std::string currentValueFor(const std::string& key) const;
    // Counts the bookmarks and uploads all four keys (asynchronous).
    void seedBookmarkCounts();
    void uploadClientStorage(const std::map<Key, std::string>& values);

    // True while an upload runs or waits.
    bool isUploading() const;

private:
    void sendNextLocked();

    mutable std::mutex mutex_;
    std::deque<std::string> pendingBodies_;
    std::shared_ptr<VQDGrabberOperation> inFlight_;
};
