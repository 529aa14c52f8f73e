/*
 * Takes a URL apart into decoded parts and writes the parts back as an encoded URL. Reading parses
 * the text, checks the port and only then replaces the stored parts, so an unreadable URL leaves
 * the builder as it was. Writing goes through the parts in URL order and parses the result once
 * more before handing it out. Query values are held by key, each key with its values in the order
 * they were added.
 */
#include "library/VQFoundation/VQFURLBuilder.h"

#include "library/VQFoundation/NSString+VQF.h"
#include "library/VQFoundation/VQFURLParts.h"

#include <algorithm>
#include <charconv>

namespace {

// Text that cannot be percent-decoded is kept as it stands.
std::string decoded(const std::string& s) { return vqf_stringByRemovingPercentEncoding(s).value_or(s); }

std::optional<std::string> decoded(const std::optional<std::string>& s) {
    return s ? std::optional<std::string>(decoded(*s)) : std::nullopt;
}

} // namespace

VQFURLBuilder::VQFURLBuilder(const std::optional<std::string>& url) {
    if (url) setURL(*url);
}

std::shared_ptr<VQFURLBuilder> VQFURLBuilder::URLBuilderWithURL(const std::optional<std::string>& url) {
    return std::make_shared<VQFURLBuilder>(url);
}

void VQFURLBuilder::setURL(const std::string& url) {
    auto parts = VQFURLParts::parse(url);
    if (!parts) return;
    // A port that is no number of 0-65535 makes the URL unreadable, like any other bad part.
    std::optional<long> port;
    if (parts->port) {
        long value = -1;
        const auto& text = *parts->port;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be a number: "80x" stops before its end, and an empty text fails to
        // convert. Returning here still changes nothing, since the fields are assigned below.
        if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 65535) return;
        port = value;
    }
    scheme_ = parts->scheme;
    user_ = decoded(parts->user);
    password_ = decoded(parts->password);
    host_ = decoded(parts->host);
    path_ = parts->path.empty() ? std::nullopt : std::optional<std::string>(decoded(parts->path));
    fragment_ = parts->fragment;
    port_ = port;
    usesSchemeSeparators_ = url.compare(0, scheme_.size() + 3, scheme_ + "://") == 0;

    auto question = url.find('?');
    if (question == std::string::npos)
        hasTrailingPathSeparator_ = !url.empty() && url.back() == '/';
    else
        hasTrailingPathSeparator_ = question > 0 && url[question - 1] == '/';

    queryValues_.clear();
    if (parts->query) {
        std::size_t start = 0;
        const std::string& query = *parts->query;
        while (start <= query.size()) {
            std::size_t amp = query.find('&', start);
            std::string piece = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
            std::size_t eq = piece.find('=');
            // Only pieces with exactly one "=" are taken: "a=1&b&c=2=3&a=4" leaves a with 1 and 4,
            // and neither b nor c.
            if (eq != std::string::npos && piece.find('=', eq + 1) == std::string::npos) {
                auto name = vqf_stringByRemovingPercentEncoding(piece.substr(0, eq));
                auto value = vqf_stringByRemovingPercentEncoding(piece.substr(eq + 1));
                if (name && value) queryValues_[*name].push_back(*value);
            }
            if (amp == std::string::npos) break;
            start = amp + 1;
        }
    }
}

std::optional<std::string> VQFURLBuilder::URL() const {
    if (scheme_.empty() || host_.empty()) return std::nullopt;
    std::string out = scheme_;
    out += ':';
    if (usesSchemeSeparators_) out += "//";
    if (user_) {
        out += stringByURLEncoding(*user_);
        // A password is written only along with a user.
        if (password_) {
            out += ':';
            out += stringByURLEncoding(*password_);
        }
        out += "@";
    }
    out += stringByURLEncoding(host_);
    if (port_) {
        out += ':';
        out += std::to_string(*port_);
    }
    if (path_) {
        std::size_t start = 0;
        while (start <= path_->size()) {
            std::size_t slash = path_->find('/', start);
            std::string component = path_->substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            // Empty components are dropped, so "/a//b/" is written as "/a/b"; the slash at the end
            // comes from hasTrailingPathSeparator_ alone.
            if (!component.empty()) {
                out += '/';
                out += stringByURLEncoding(component);
            }
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
    }
    if (hasTrailingPathSeparator_) out += "/";
    if (!queryValues_.empty()) {
        // Appended piece by piece: GCC's -O3 misreads "a" + b + ... here as overlapping copies.
        char separator = '?';
        // Keys come out in map order, not in the order read: "b=1&a=2&b=3" becomes "?a=2&b=1&b=3".
        for (const auto& [key, values] : queryValues_)
            for (const auto& value : values) {
                out += separator;
                out += stringByURLEncoding(key);
                out += '=';
                out += stringByURLEncoding(value);
                // The separator changes only once a value is written, so a key with an empty list
                // adds neither "?" nor "&".
                separator = '&';
            }
    }
    if (fragment_) {
        out += '#';
        // The fragment was stored without decoding, so it is written without encoding.
        out += *fragment_;
    }
    if (!VQFURLParts::parse(out)) return std::nullopt;
    return out;
}

std::optional<std::vector<std::string>> VQFURLBuilder::queryValuesForKey(const std::optional<std::string>& key) const {
    if (!key) return std::nullopt;
    auto it = queryValues_.find(*key);
    if (it == queryValues_.end()) return std::nullopt;
    return it->second;
}

void VQFURLBuilder::addQueryValue(const std::optional<std::string>& value, const std::optional<std::string>& key) {
    if (value && key) queryValues_[*key].push_back(*value);
}

void VQFURLBuilder::removeQueryValue(const std::optional<std::string>& value, const std::optional<std::string>& key) {
    if (!value || !key) return;
    auto it = queryValues_.find(*key);
    if (it == queryValues_.end()) return;
    auto& values = it->second;
    // Removes every equal value but keeps the key, even with an empty list; queryValuesForKey then
    // returns an empty list rather than none.
    values.erase(std::remove(values.begin(), values.end(), *value), values.end());
}

void VQFURLBuilder::removeQueryValuesForKey(const std::string& key) { queryValues_.erase(key); }
