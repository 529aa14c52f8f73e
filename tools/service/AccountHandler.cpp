#include "tools/service/AccountHandler.h"

#include "tools/service/ServiceError.h"
#include "tools/service/ServiceRouter.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>
#include <regex>

namespace service {

namespace {

using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;
using Attributes = std::map<std::string, std::string>;

Document parseXML(const std::string& text) {
    // No network access and no entity expansion: the body comes from the client.
    return Document(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
                    &xmlFreeDoc);
}

Attributes attributesOf(xmlNode* node) {
    Attributes out;
    for (xmlAttr* a = node ? node->properties : nullptr; a; a = a->next) {
        xmlChar* value = xmlNodeListGetString(node->doc, a->children, 1);
        out[reinterpret_cast<const char*>(a->name)] = value ? reinterpret_cast<const char*>(value) : "";
        xmlFree(value);
    }
    return out;
}

std::string hex(const unsigned char* bytes, std::size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

std::vector<unsigned char> unhex(const std::string& text) {
    std::vector<unsigned char> out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}

std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) return {};
    return hex(buffer.data(), buffer.size());
}

std::string get(const Attributes& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? std::string() : found->second;
}

bool validEmail(const std::string& text) {
    static const std::regex pattern(R"([a-zA-Z0-9+._%-]{1,256}@[a-zA-Z0-9][a-zA-Z0-9-]{0,64}(\.[a-zA-Z0-9][a-zA-Z0-9-]{0,25})+)");
    return std::regex_match(text, pattern);
}

std::string element(const std::string& name, const Attributes& attributes, const std::string& inner = {}) {
    std::string text = "<" + name;
    for (const auto& [key, value] : attributes) text += " " + key + "=\"" + escapeAttribute(value) + "\"";
    return inner.empty() ? text + "/>" : text + ">" + inner + "</" + name + ">";
}

std::string document(const std::string& inner) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><corvane>" + inner + "</corvane>";
}

std::optional<std::string> cookieValue(const std::optional<std::string>& header) {
    if (!header) return std::nullopt;
    static const std::regex pattern(R"((?:^|;\s*)vqu_cookie=([0-9a-f]+))");
    std::smatch match;
    if (!std::regex_search(*header, match, pattern)) return std::nullopt;
    return match[1].str();
}

} // namespace

AccountHandler::AccountHandler(ResultFixtures fixtures) {
    auto text = fixtures.file("account-users.xml");
    if (!text) return;
    auto doc = parseXML(*text);
    if (!doc) return;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    const int iterations = std::max(1, std::atoi(get(attributesOf(root), "iterations").c_str()));
    for (xmlNode* node = root ? root->children : nullptr; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        const Attributes a = attributesOf(node);
        if (xmlStrcmp(node->name, BAD_CAST "social_profile") == 0 && !get(a, "token").empty())
            socialProfiles_[get(a, "token")] = {get(a, "email"), get(a, "name"), get(a, "user"), get(a, "id")};
        if (xmlStrcmp(node->name, BAD_CAST "user") != 0) continue;
        User user{get(a, "id"),
                  get(a, "email"),
                  get(a, "name"),
                  get(a, "salt"),
                  get(a, "hash"),
                  iterations,
                  get(a, "preferred_music_source"),
                  get(a, "gdpr_consent_status"),
                  get(a, "email_consent_status"),
                  {}};
        for (xmlNode* service = node->children; service; service = service->next)
            if (service->type == XML_ELEMENT_NODE) user.services.push_back(attributesOf(service));
        users_.push_back(std::move(user));
    }
}

bool AccountHandler::handles(const ServiceRequest& request) const {
    if (request.path != "/v2/" && request.path != "/v2") return false;
    static const std::map<std::string, std::string> kMethods = {{"loginVQUser", "POST"},       {"logoutVQUser", "GET"},
                                                                {"getVQUser", "GET"},          {"updateVQUser", "POST"},
                                                                {"changeVQUserEmail", "POST"}, {"forgotVQUserPassword", "GET"},
                                                                {"registerVQUser", "POST"},    {"deleteUser", "GET"},
                                                                {"deleteUserData", "GET"},     {"listUsers", "GET"}};
    const auto method = request.parameter("method");
    const auto found = method ? kMethods.find(*method) : kMethods.end();
    return found != kMethods.end() && found->second == request.method;
}

std::string AccountHandler::hashPassword(const std::string& password, const std::string& saltHex, int iterations) {
    const auto salt = unhex(saltHex);
    unsigned char out[32];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), sizeof out, out) != 1)
        return {};
    return hex(out, sizeof out);
}

bool AccountHandler::passwordMatches(const User& user, const std::string& password) const {
    const std::string computed = hashPassword(password, user.salt, user.iterations);
    return !computed.empty() && computed.size() == user.hash.size() &&
           CRYPTO_memcmp(computed.data(), user.hash.data(), computed.size()) == 0;
}

void AccountHandler::setPassword(User& user, const std::string& password) {
    user.salt = randomHex(16);
    user.iterations = kIterations;
    user.hash = hashPassword(password, user.salt, user.iterations);
}

std::string AccountHandler::record(const User& user) const {
    std::string services;
    for (const auto& service : user.services) services += element("service", service);
    std::string inner = element("auth_types", {}, element("auth_type", {{"value", "emailpw"}}));
    if (!services.empty()) inner += element("connected_services", {}, services);
    inner += element("music_sources", {{"preferred_music_source", user.preferredMusicSource}});
    inner += element("gdpr_consent_status", {{"value", user.gdprConsent}});
    inner += element("email_consent_status", {{"value", user.emailConsent}});
    return element("vq_user", {{"id", user.id}, {"email", user.email}, {"name", user.name}}, inner);
}

AccountHandler::User* AccountHandler::sessionUser(const std::optional<std::string>& cookieHeader) {
    const auto value = cookieValue(cookieHeader);
    const auto session = value ? sessions_.find(*value) : sessions_.end();
    if (session == sessions_.end()) return nullptr;
    const auto user = std::find_if(users_.begin(), users_.end(), [&](const User& u) { return u.id == session->second; });
    return user == users_.end() ? nullptr : &*user;
}

std::vector<std::pair<std::string, std::string>> AccountHandler::connectedPairs(const std::string& name) const {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& user : users_)
        for (const auto& service : user.services)
            if (get(service, "name") == name && !get(service, "access_token").empty())
                pairs.emplace_back(get(service, "access_token"), get(service, "access_token_secret"));
    return pairs;
}

std::optional<AccountHandler::SocialProfile> AccountHandler::socialProfile(const std::string& token) const {
    std::lock_guard lock(mutex_);
    auto found = socialProfiles_.find(token);
    if (found == socialProfiles_.end()) return std::nullopt;
    return found->second;
}

std::optional<AccountHandler::User> AccountHandler::userForCookie(const std::optional<std::string>& cookieHeader) const {
    std::lock_guard lock(mutex_);
    auto* self = const_cast<AccountHandler*>(this);
    const User* user = self->sessionUser(cookieHeader);
    return user ? std::optional(*user) : std::nullopt;
}

bool AccountHandler::setConnectedService(const std::optional<std::string>& cookieHeader,
                                         std::map<std::string, std::string> service) {
    std::lock_guard lock(mutex_);
    User* user = sessionUser(cookieHeader);
    if (!user) return false;
    std::erase_if(user->services, [&](const Attributes& s) { return get(s, "name") == get(service, "name"); });
    user->services.push_back(std::move(service));
    return true;
}

bool AccountHandler::removeConnectedService(const std::optional<std::string>& cookieHeader, const std::string& name) {
    std::lock_guard lock(mutex_);
    User* user = sessionUser(cookieHeader);
    if (!user) return false;
    std::erase_if(user->services, [&](const Attributes& s) { return get(s, "name") == name; });
    return true;
}

AccountHandler::Reply AccountHandler::answer(const std::string& method, const std::map<std::string, std::string>& query,
                                             const Attributes& body, const std::optional<std::string>& cookie) {
    std::lock_guard lock(mutex_);
    User* user = sessionUser(cookie);
    const auto fail = [](const std::string& name, const std::string& resultKey, const std::string& error) {
        return Reply{document(element(name, {{resultKey, "0"}, {"error", error}})), std::nullopt};
    };
    if (method == "loginVQUser") {
        auto found = users_.end();
        if (get(body, "type") == "facebook") {
            const auto profile = socialProfiles_.find(get(body, "key"));
            if (get(body, "key").empty() || profile == socialProfiles_.end()) return fail("login_vq_user", "logged_in", "bad_fb");
            found = std::find_if(users_.begin(), users_.end(), [&](const User& u) { return u.id == profile->second.user; });
            if (profile->second.user.empty() || found == users_.end()) return fail("login_vq_user", "logged_in", "no_account");
        } else if (get(body, "type") == "emailpw") {
            found = std::find_if(users_.begin(), users_.end(), [&](const User& u) { return u.email == get(body, "v"); });
            if (found == users_.end() || !passwordMatches(*found, get(body, "x")))
                return fail("login_vq_user", "logged_in", "auth_fail");
        } else {
            return fail("login_vq_user", "logged_in", "bad_auth_type");
        }
        const std::string value = randomHex(24);
        if (value.empty()) return fail("login_vq_user", "logged_in", "generic");
        sessions_[value] = found->id;
        return {document(element("login_vq_user", {{"logged_in", "1"}}, record(*found))),
                "vqu_cookie=" + value + "; Path=/; Max-Age=2592000; HttpOnly"};
    }
    if (method == "logoutVQUser") {
        if (const auto value = cookieValue(cookie)) sessions_.erase(*value);
        return {document(element("logout_vq_user", {{"logged_in", "0"}})), "vqu_cookie=; Path=/; Max-Age=0"};
    }
    if (method == "forgotVQUserPassword") {
        // Known or not, the answer is the same: it tells nobody which addresses have accounts.
        if (!validEmail(get(query, "v"))) return fail("forgot_vq_user_password", "success", "bad_email");
        return {document(element("forgot_vq_user_password", {{"success", "1"}})), std::nullopt};
    }
    if (method == "registerVQUser" && get(body, "type") == "facebook") {
        // Name and address are the social profile's, never the request's.
        const auto profile = socialProfiles_.find(get(body, "key"));
        if (get(body, "key").empty() || profile == socialProfiles_.end()) return fail("register_vq_user", "logged_in", "bad_fb");
        if (!profile->second.user.empty()) return fail("register_vq_user", "logged_in", "duplicate");
        const std::string email = profile->second.email;
        if (std::any_of(users_.begin(), users_.end(), [&](const User& u) { return u.email == email; }))
            return fail("register_vq_user", "logged_in", "duplicate");
        User created{std::to_string(nextID_++), email, profile->second.name, {}, {}, kIterations, "", "0", "0", {}};
        if (body.count("gdpr_consent_status")) created.gdprConsent = get(body, "gdpr_consent_status");
        if (body.count("email_consent_status")) created.emailConsent = get(body, "email_consent_status");
        profile->second.user = created.id;
        users_.push_back(std::move(created));
        return {document(element("register_vq_user", {{"logged_in", "1"}})), std::nullopt};
    }
    if (method == "registerVQUser") {
        if (get(body, "type") != "emailpw") return fail("register_vq_user", "logged_in", "bad_auth_type");
        const std::string email = get(body, "v");
        if (!validEmail(email)) return fail("register_vq_user", "logged_in", "bad_email");
        if (get(body, "x").size() < 6) return fail("register_vq_user", "logged_in", "bad_pass");
        if (get(body, "name").empty()) return fail("register_vq_user", "logged_in", "bad_name");
        if (std::any_of(users_.begin(), users_.end(), [&](const User& u) { return u.email == email; }))
            return fail("register_vq_user", "logged_in", "duplicate");
        User created{std::to_string(nextID_++), email, get(body, "name"), {}, {}, kIterations, "", "0", "0", {}};
        if (body.count("gdpr_consent_status")) created.gdprConsent = get(body, "gdpr_consent_status");
        if (body.count("email_consent_status")) created.emailConsent = get(body, "email_consent_status");
        setPassword(created, get(body, "x"));
        users_.push_back(std::move(created));
        return {document(element("register_vq_user", {{"logged_in", "1"}})), std::nullopt};
    }
    if (method == "listUsers") {
        std::string list;
        for (const auto& u : users_) list += element("user", {{"id", u.id}, {"email", u.email}, {"fbName", "none"}});
        return {document(element("list_users", {}, list)), std::nullopt};
    }
    // Every other method needs the signed-in cookie.
    if (method == "getVQUser") {
        if (!user) return fail("get_vq_user", "logged_in", "auth_fail");
        return {document(element("get_vq_user", {{"logged_in", "1"}}, record(*user))), std::nullopt};
    }
    if (method == "deleteUser" || method == "deleteUserData") {
        const std::string name = method == "deleteUser" ? "delete_user" : "delete_user_data";
        if (!user) return fail(name, "success", "auth_fail");
        if (method == "deleteUser") {
            const std::string id = user->id;
            std::erase_if(sessions_, [&](const auto& s) { return s.second == id; });
            std::erase_if(users_, [&](const User& u) { return u.id == id; });
        }
        return {document(element(name, {{"success", "1"}})), std::nullopt};
    }
    const std::string reply = method == "changeVQUserEmail" ? "change_vq_user_email" : "update_vq_user";
    if (!user) return fail(reply, "success", "auth_fail");
    if (method == "changeVQUserEmail" || body.count("y")) {
        if (!passwordMatches(*user, get(body, "y"))) return fail(reply, "success", "bad_pass");
    }
    if (method == "changeVQUserEmail" || (body.count("v") && !body.count("y"))) {
        const std::string email = get(body, "v");
        if (!validEmail(email)) return fail(reply, "success", "bad_email");
        if (std::any_of(users_.begin(), users_.end(), [&](const User& u) { return u.email == email && u.id != user->id; }))
            return fail(reply, "success", "duplicate");
        user->email = email;
    }
    if (method == "updateVQUser") {
        if (body.count("y")) {
            if (get(body, "x").size() < 6) return fail(reply, "success", "bad_pass");
            setPassword(*user, get(body, "x"));
        }
        if (body.count("name")) user->name = get(body, "name");
        if (body.count("gdpr_consent_status")) user->gdprConsent = get(body, "gdpr_consent_status");
        if (body.count("email_consent_status")) user->emailConsent = get(body, "email_consent_status");
    }
    return {document(element(reply, {{"success", "1"}}, record(*user))), std::nullopt};
}

void AccountHandler::handle(ServiceExchange& exchange) {
    const auto& request = exchange.request();
    Attributes body;
    if (request.method == "POST") {
        const auto text = readSmallBody(exchange, kMaxBody, "AccountHandler");
        if (!text) return;
        auto doc = parseXML(*text);
        xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
        if (root && xmlStrcmp(root->name, BAD_CAST "user_info") == 0) body = attributesOf(root);
    }
    const Reply reply = answer(*request.parameter("method"), request.query, body, request.headers.get("Cookie"));
    streamwire::HeaderList extra;
    if (reply.setCookie) extra.add("Set-Cookie", *reply.setCookie);
    exchange.respond(200, kXmlContentType, asBytes(reply.body), extra);
}

} // namespace service
