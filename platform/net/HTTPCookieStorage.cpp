/*
 * Keeps the process's cookies in a libcurl share handle, so transfers attached to it and the
 * methods here work on one jar. The jar is read and changed through short-lived easy handles, with
 * each cookie passed as a tab-separated text line that parseLine and lineFor convert. If a
 * persistent file is set, synchronize merges the cookies that have an expiry date with that file,
 * using saved_ as the state both sides last agreed on. fileMutex_ guards the file path and saved_,
 * while the share's own locks guard the jar.
 */
#include "platform/net/HTTPCookieStorage.h"

#include "platform/foundation/FileLock.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/net/private/CurlLibrary.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <sstream>

namespace platform {

namespace {

// One line of libcurl's cookie list: domain, subdomains, path, secure, expiry, name, value.
std::optional<HTTPCookie> parseLine(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t')) fields.push_back(field);
    // Six fields are enough: getline yields no field after a trailing tab, so a cookie with an
    // empty value arrives without its seventh.
    if (fields.size() < 6) return std::nullopt;
    HTTPCookie cookie;
    std::string domain = fields[0];
    // libcurl marks HttpOnly cookies with this prefix on the domain, so such a line is a cookie
    // although it starts like a comment.
    const std::string httpOnlyPrefix = "#HttpOnly_";
    if (domain.rfind(httpOnlyPrefix, 0) == 0) {
        cookie.httpOnly = true;
        domain = domain.substr(httpOnlyPrefix.size());
    }
    if (!domain.empty() && domain[0] == '.') domain.erase(0, 1);
    cookie.domain = domain;
    cookie.hostOnly = fields[1] != "TRUE";
    cookie.path = fields[2];
    cookie.secure = fields[3] == "TRUE";
    // Zero stands for a session cookie, and text that is not a number also reads as zero.
    long long expires = std::atoll(fields[4].c_str());
    if (expires > 0) cookie.expiresDate = Date::fromTimeIntervalSince1970(static_cast<double>(expires));
    cookie.name = fields[5];
    cookie.value = fields.size() > 6 ? fields[6] : "";
    return cookie;
}

// The inverse of parseLine. An HttpOnly session cookie id=7 for example.com and its subdomains,
// path "/", not secure, gives the fields "#HttpOnly_.example.com", TRUE, "/", FALSE, 0, id, 7.
// Fractions of a second in the expiry are cut off.
std::string lineFor(const HTTPCookie& cookie) {
    std::string domain = (cookie.httpOnly ? "#HttpOnly_" : "") + std::string(cookie.hostOnly ? "" : ".") + cookie.domain;
    long long expires = cookie.expiresDate ? static_cast<long long>(cookie.expiresDate->timeIntervalSince1970()) : 0;
    return domain + "\t" + (cookie.hostOnly ? "FALSE" : "TRUE") + "\t" + cookie.path + "\t" + (cookie.secure ? "TRUE" : "FALSE") +
           "\t" + std::to_string(expires) + "\t" + cookie.name + "\t" + cookie.value;
}

struct URLParts {
    std::string scheme, host, path;
};

// Splits a URL with libcurl's own parser. If it does not parse, scheme and host stay empty and the
// path is "/". The host is lowercased because domainMatches lowercases only the cookie's side.
URLParts partsOf(const std::string& url) {
    URLParts parts;
    CURLU* handle = curl().url();
    if (curl().urlSet(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        auto take = [&](CURLUPart part, std::string& out) {
            char* text = nullptr;
            // libcurl allocates the text, so it is copied out and then released with libcurl's own
            // free, which accepts null.
            if (curl().urlGet(handle, part, &text, 0) == CURLUE_OK && text) out = text;
            curl().free(text);
        };
        take(CURLUPART_SCHEME, parts.scheme);
        take(CURLUPART_HOST, parts.host);
        take(CURLUPART_PATH, parts.path);
    }
    curl().urlCleanup(handle);
    std::transform(parts.host.begin(), parts.host.end(), parts.host.begin(), ::tolower);
    if (parts.path.empty()) parts.path = "/";
    return parts;
}

bool domainMatches(const HTTPCookie& cookie, const std::string& host) {
    std::string domain = cookie.domain;
    std::transform(domain.begin(), domain.end(), domain.begin(), ::tolower);
    if (host == domain) return true;
    // For host a.example.com (13 characters) and domain example.com (11), the tail matches and the
    // character at index 1 is the dot, so it is a subdomain. The dot check keeps out hosts that
    // merely end in the same letters.
    return !cookie.hostOnly && host.size() > domain.size() &&
           host.compare(host.size() - domain.size(), domain.size(), domain) == 0 && host[host.size() - domain.size() - 1] == '.';
}

// A cookie's identity in the jar: a later one of the same name, domain and path replaces it.
std::string keyOf(const HTTPCookie& cookie) { return cookie.name + '\t' + cookie.domain + '\t' + cookie.path; }

// A prefix counts only at a segment boundary: "/docs" matches "/docs" and "/docs/a" but not
// "/docsearch".
bool pathMatches(const std::string& cookiePath, const std::string& path) {
    if (path.rfind(cookiePath, 0) != 0) return false;
    return path.size() == cookiePath.size() || cookiePath.back() == '/' || path[cookiePath.size()] == '/';
}

} // namespace

HTTPCookieStorage& HTTPCookieStorage::sharedHTTPCookieStorage() {
    // Never destroyed: requests may still use the jar while the process exits.
    static HTTPCookieStorage* storage = new HTTPCookieStorage();
    return *storage;
}

// Owns the share handle and one mutex for each kind of data libcurl may lock. The destructor body
// runs before the members are destroyed, so the mutexes still exist while libcurl cleans up the
// share.
struct HTTPCookieStorage::Share {
    CURLSH* handle = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;

    ~Share() {
        if (handle) curl().shareCleanup(handle);
    }
};

HTTPCookieStorage::HTTPCookieStorage() : share_(std::make_unique<Share>()) {
    CURLSH* share = curl().shareInit();
    share_->handle = share;
    // Only cookies are shared; attached handles keep their other caches to themselves.
    curl().shareSetopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    // libcurl keeps this pointer and hands it to both callbacks. Share sits on the heap, so the
    // address stays the same for the storage's lifetime.
    curl().shareSetopt(share, CURLSHOPT_USERDATA, &share_->locks);
    // The plus sign turns the lambda into a plain function pointer, which a variadic C call needs.
    // The access kind is ignored, so readers exclude one another too.
    curl().shareSetopt(
        share, CURLSHOPT_LOCKFUNC, +[](CURL*, curl_lock_data data, curl_lock_access, void* locks) {
            (*static_cast<std::array<std::mutex, CURL_LOCK_DATA_LAST>*>(locks))[data].lock();
        });
    curl().shareSetopt(
        share, CURLSHOPT_UNLOCKFUNC, +[](CURL*, curl_lock_data data, void* locks) {
            (*static_cast<std::array<std::mutex, CURL_LOCK_DATA_LAST>*>(locks))[data].unlock();
        });
}

HTTPCookieStorage::~HTTPCookieStorage() = default;

void HTTPCookieStorage::attachTo(void* curlEasyHandle) const {
    curl().easySetopt(static_cast<CURL*>(curlEasyHandle), CURLOPT_SHARE, share_->handle);
}

void HTTPCookieStorage::resetForTesting() {
    auto& storage = sharedHTTPCookieStorage();
    // The file is let go first, so that removing the cookies empties only the jar and leaves the
    // file on disk as it was.
    storage.setPersistentFile(std::nullopt);
    storage.removeAllCookies();
}

// Loads the file's cookies on top of those already in the jar and records them as the baseline for
// the next merge. Passing no file ends persistence but leaves the jar as it is.
void HTTPCookieStorage::setPersistentFile(std::optional<std::filesystem::path> file) {
    std::lock_guard lock(fileMutex_);
    file_ = std::move(file);
    saved_.clear();
    if (!file_) return;
    saved_ = linesInFile(*file_);
    for (const auto& [key, line] : saved_) apply(line);
}

std::map<std::string, std::string> HTTPCookieStorage::linesInFile(const std::filesystem::path& file) {
    std::map<std::string, std::string> out;
    // A jar far larger than any site's cookies is not read.
    constexpr std::uintmax_t kMaximumFileSize = 1 << 20;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec) || std::filesystem::file_size(file, ec) > kMaximumFileSize || ec) return out;
    auto bytes = FileManager::contentsOfFile(file);
    if (!bytes) return out;
    const double now = Date::now().timeIntervalSince1970();
    std::stringstream lines(std::string(bytes->begin(), bytes->end()));
    std::string line;
    while (std::getline(lines, line)) {
        auto cookie = parseLine(line);
        // Drops the heading line, session cookies and cookies that have expired. Writing the line
        // anew with lineFor gives it the same form as persistentLines, so synchronize can compare
        // the two as text.
        if (cookie && cookie->expiresDate && cookie->expiresDate->timeIntervalSince1970() > now)
            out.insert_or_assign(keyOf(*cookie), lineFor(*cookie));
    }
    return out;
}

std::map<std::string, std::string> HTTPCookieStorage::persistentLines() const {
    std::map<std::string, std::string> out;
    for (const auto& cookie : cookies())
        if (cookie.expiresDate) out.insert_or_assign(keyOf(cookie), lineFor(cookie));
    return out;
}

// A three-way merge between saved_, the jar and the file. With saved_ A=1 B=1, the jar A=2 B=1 and
// the file A=1 B=3 C=1, the result is A=2 B=3 C=1: only A changed here, so the file wins for the
// rest. Returns true when no file is set, false when the directory or the file cannot be written.
bool HTTPCookieStorage::synchronize() const {
    std::lock_guard lock(fileMutex_);
    if (!file_) return true;
    if (!FileManager::createDirectory(file_->parent_path())) return false;
    std::error_code ec;
    std::filesystem::permissions(file_->parent_path(), std::filesystem::perms::owner_all, ec);
    const FileLock turn(*file_); // another process's write lands before the read or after the write
    const auto mine = persistentLines();
    // This process's changes since its last read or write, over what the file holds now.
    auto merged = linesInFile(*file_);
    for (const auto& [key, line] : mine)
        if (auto was = saved_.find(key); was == saved_.end() || was->second != line) merged.insert_or_assign(key, line);
    // A cookie in the baseline but no longer in the jar was removed by this process, so it leaves
    // the file too.
    for (const auto& [key, line] : saved_)
        if (!mine.contains(key)) merged.erase(key);
    // No file reads as an empty jar: a launch that kept no cookie writes none.
    if (merged.empty() && !FileManager::fileExists(*file_)) {
        saved_.clear();
        return true;
    }
    std::string text = "# Cookies kept across launches\n";
    for (const auto& [key, line] : merged) text += line + "\n";
    if (!FileManager::writeAtomically(*file_, Data(text.begin(), text.end()), 0600)) return false;
    // Updated only after a successful write; after a failed one the changes still differ from the
    // baseline and go out next time.
    saved_ = merged;
    // The jar follows the file: what another process saved is sent from now on, what it removed
    // is not, and the session cookies stay.
    if (merged != mine) {
        // Copied before the jar is emptied, since "ALL" also removes the session cookies, which
        // the file does not hold.
        const auto all = cookies();
        apply("ALL");
        for (const auto& cookie : all)
            if (!cookie.expiresDate) apply(lineFor(cookie));
        for (const auto& [key, line] : merged) apply(line);
    }
    return true;
}

// Runs one libcurl cookie command: a cookie line adds or replaces that cookie, "ALL" empties the
// jar. The effect outlasts the easy handle because the cookies belong to the share.
void HTTPCookieStorage::apply(const std::string& command) const {
    CURL* easy = curl().easyInit();
    attachTo(easy);
    curl().easySetopt(easy, CURLOPT_COOKIELIST, command.c_str());
    curl().easyCleanup(easy);
}

std::vector<HTTPCookie> HTTPCookieStorage::cookies() const {
    std::vector<HTTPCookie> out;
    CURL* easy = curl().easyInit();
    attachTo(easy);
    curl_slist* list = nullptr;
    if (curl().easyGetinfo(easy, CURLINFO_COOKIELIST, &list) == CURLE_OK) {
        // The list belongs to libcurl's allocator, so each line is parsed into a cookie of its own
        // before the list is freed.
        for (auto* item = list; item; item = item->next)
            if (auto cookie = parseLine(item->data)) out.push_back(*cookie);
    }
    curl().slistFreeAll(list);
    curl().easyCleanup(easy);
    return out;
}

std::vector<HTTPCookie> HTTPCookieStorage::cookiesForURL(const std::string& url) const {
    auto parts = partsOf(url);
    std::vector<HTTPCookie> out;
    for (auto& cookie : cookies()) {
        // Secure cookies are held back from any scheme but https.
        if (cookie.secure && parts.scheme != "https") continue;
        if (domainMatches(cookie, parts.host) && pathMatches(cookie.path, parts.path)) out.push_back(cookie);
    }
    return out;
}

void HTTPCookieStorage::setCookie(const HTTPCookie& cookie) {
    apply(lineFor(cookie));
    (void)synchronize(); // kept in memory; the next change or synchronize writes it again
}

void HTTPCookieStorage::deleteCookie(const HTTPCookie& cookie) {
    // The jar is rebuilt from this copy without the cookie that has the same name, domain and
    // path; its value and expiry play no part in the match.
    auto all = cookies();
    removeAllCookies();
    for (auto& kept : all)
        if (!(kept.name == cookie.name && kept.domain == cookie.domain && kept.path == cookie.path)) apply(lineFor(kept));
    (void)synchronize();
}

void HTTPCookieStorage::removeAllCookies() {
    apply("ALL");
    (void)synchronize();
}

} // namespace platform

namespace {
// The constant exists for its initializer, which registers the reset during static initialization.
[[maybe_unused]] const bool kHTTPCookieStorageResetRegistered =
    platform::ResetRegistry::add(&platform::HTTPCookieStorage::resetForTesting);
} // namespace
