#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// What a web view asks to load: the address, the method and, for a form sent by POST, its body.
struct WebViewRequest {
    WebViewRequest() = default;
    WebViewRequest(std::string address, std::string verb = "GET", std::string form = {})
        : url(std::move(address)), method(std::move(verb)), body(std::move(form)) {}

    std::string url;
    std::string method = "GET";
    std::string body;
};

// One form of an HTML page, read from its markup: where it goes, how, the fields it sends and
// the buttons that submit it. Submitting builds the request a browser sends.
struct WebForm {
    using Field = std::pair<std::string, std::string>;
    static constexpr std::size_t kMaxForms = 32;
    static constexpr std::size_t kMaxFields = 256;

    std::string action; // resolved against the page
    std::string method = "GET";
    std::vector<Field> fields;
    std::vector<Field> submitters; // named buttons, with their values

    // The page's forms, in document order.
    static std::vector<WebForm> formsInHTML(const std::string& html, const std::optional<std::string>& baseURL);
    // The request sent with the named button (its name and value join the fields), or with none.
    WebViewRequest submission(const std::optional<std::string>& submitter = std::nullopt) const;
    // "application/x-www-form-urlencoded".
    static std::string encode(const std::vector<Field>& fields);
};

} // namespace platform
