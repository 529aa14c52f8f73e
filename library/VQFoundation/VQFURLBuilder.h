/*
 * Holds the parts of a URL as separate, changeable fields. A builder starts empty or from a URL,
 * is changed through the setters and query methods, and composes the text anew on each call of
 * URL(). Setters check nothing; whether the parts make a URL is decided when it is composed.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Composes a URL from its parts; every part but the fragment is form-encoded when written.
// One thread at a time.
class VQFURLBuilder {
public:
    // An absent or unreadable URL leaves the defaults: no parts, and "//" after the scheme.
    explicit VQFURLBuilder(const std::optional<std::string>& url = std::nullopt); // initWithURL
    static std::shared_ptr<VQFURLBuilder> URLBuilderWithURL(const std::optional<std::string>& url);

    // Replaces all parts including the query values, or none of them if the URL cannot be read.
    void setURL(const std::string& url);
    // Absent without scheme or host, or when the result is no valid URL.
    std::optional<std::string> URL() const;

    std::optional<std::vector<std::string>> queryValuesForKey(const std::optional<std::string>& key) const;
    // Adds to the key's values, duplicates included; does nothing if either argument is absent.
    void addQueryValue(const std::optional<std::string>& value, const std::optional<std::string>& key);
    void removeQueryValue(const std::optional<std::string>& value, const std::optional<std::string>& key);
    void removeQueryValuesForKey(const std::string& key);
    const std::map<std::string, std::vector<std::string>>& queryValues() const { return queryValues_; }

    const std::string& scheme() const { return scheme_; }
    // Give this and the other encoded parts as plain text, since text already percent-encoded
    // would be encoded a second time.
    void setScheme(std::string v) { scheme_ = std::move(v); }
    const std::optional<std::string>& user() const { return user_; }
    void setUser(std::optional<std::string> v) { user_ = std::move(v); }
    const std::optional<std::string>& password() const { return password_; }
    void setPassword(std::optional<std::string> v) { password_ = std::move(v); }
    const std::string& host() const { return host_; }
    void setHost(std::string v) { host_ = std::move(v); }
    std::optional<long> port() const { return port_; }
    void setPort(std::optional<long> v) { port_ = v; }
    const std::optional<std::string>& path() const { return path_; }
    void setPath(std::optional<std::string> v) { path_ = std::move(v); }
    const std::optional<std::string>& fragment() const { return fragment_; }
    // Must already be encoded as it should appear after the "#".
    void setFragment(std::optional<std::string> v) { fragment_ = std::move(v); }
    bool hasTrailingPathSeparator() const { return hasTrailingPathSeparator_; }
    void setHasTrailingPathSeparator(bool v) { hasTrailingPathSeparator_ = v; }
    bool usesSchemeSeparators() const { return usesSchemeSeparators_; }
    void setUsesSchemeSeparators(bool v) { usesSchemeSeparators_ = v; }

private:
    std::string scheme_;
    std::optional<std::string> user_;
    std::optional<std::string> password_;
    std::string host_;
    std::optional<long> port_;
    std::optional<std::string> path_;
    std::map<std::string, std::vector<std::string>> queryValues_;
    std::optional<std::string> fragment_;
    // Kept apart from the path, because composing drops the path's empty components and with them
    // its final slash.
    bool hasTrailingPathSeparator_ = false;
    bool usesSchemeSeparators_ = true;
};
