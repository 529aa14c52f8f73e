/*
 * Plays a network's consent dialog in two steps: a GET opens a dialog under the client's state and
 * names the signed-in user, and a POST with the same state trades it for that user's token.
 * openDialogs_ links the steps by carrying the scope from one to the other. The mutex guards the
 * dialogs, the user, the refusal switch and the count, so they can be changed while requests run.
 */
#include "tools/service/SocialConsentHandler.h"

#include "tools/service/ServiceRouter.h"

#include "platform/foundation/JSONSerialization.h"

#include <algorithm>
#include <cctype>

namespace service {

namespace {

constexpr const char* kDialogPath = "/graph/dialog/oauth";
constexpr const char* kTokenPath = "/graph/oauth/access_token";

void respondJson(ServiceExchange& exchange, int status, const std::string& body) {
    exchange.respond(status, "application/json", asBytes(body));
}

// Error and description are put into the JSON unescaped, so they must be free of quotes,
// backslashes and control characters.
void refuse(ServiceExchange& exchange, int status, const char* error, const char* description) {
    respondJson(exchange, status, std::string("{\"error\":\"") + error + "\",\"error_description\":\"" + description + "\"}");
}

bool isState(const std::string& text) {
    return !text.empty() && text.size() <= SocialConsentHandler::kMaxStateLength &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c); });
}

// A form body's value of the name, decoded; "" when absent.
std::string formValue(const std::string& body, const std::string& name) {
    std::size_t start = 0;
    while (start < body.size()) {
        // Without another "&" the end is the body's size, so the last piece ends the loop. In
        // "state=ab1&consent=granted" the second piece starts at 10. A piece without "=" is passed
        // over, and the first match wins.
        const auto end = std::min(body.find('&', start), body.size());
        const auto piece = body.substr(start, end - start);
        const auto equals = piece.find('=');
        if (equals != std::string::npos && percentDecode(piece.substr(0, equals)) == name)
            return percentDecode(piece.substr(equals + 1));
        start = end + 1;
    }
    return {};
}

std::optional<SocialConsentHandler::User> fixtureUser(const ResultFixtures& fixtures) {
    auto text = fixtures.file("social/consent-user.json");
    if (!text) return std::nullopt;
    auto value = platform::JSONSerialization::JSONObjectWithData(platform::Data(text->begin(), text->end()));
    if (!value || !value->isDictionary()) return std::nullopt;
    SocialConsentHandler::User user{(*value)["token"].stringValue().value_or(""), (*value)["name"].stringValue().value_or(""),
                                    (*value)["user_id"].stringValue().value_or("")};
    // The user ID may be empty, but without a token or a name nobody is signed in and dialogs get
    // a 503.
    if (user.token.empty() || user.name.empty()) return std::nullopt;
    return user;
}

} // namespace

SocialConsentHandler::SocialConsentHandler(ResultFixtures fixtures) : user_(fixtureUser(fixtures)) {}

bool SocialConsentHandler::handles(const ServiceRequest& request) const {
    return (request.path == kDialogPath && request.method == "GET") || (request.path == kTokenPath && request.method == "POST");
}

void SocialConsentHandler::handle(ServiceExchange& exchange) {
    if (exchange.request().path == kDialogPath) return openDialog(exchange);
    answerToken(exchange);
}

void SocialConsentHandler::openDialog(ServiceExchange& exchange) {
    const auto& request = exchange.request();
    const auto state = request.parameter("state").value_or("");
    if (!isState(state)) return refuse(exchange, 400, "invalid_request", "The dialog needs a state");
    std::lock_guard lock(mutex_);
    if (!user_) return refuse(exchange, 503, "temporarily_unavailable", "Nobody is signed in to the network");
    // The oldest dialogs left open make room for new ones.
    while (openDialogs_.size() >= kMaxOpenDialogs) openDialogs_.erase(openDialogs_.begin());
    openDialogs_[state] = request.parameter("scope").value_or("");
    respondJson(exchange, 200, "{\"state\":" + jsonString(state) + ",\"name\":" + jsonString(user_->name) + "}");
}

void SocialConsentHandler::answerToken(ServiceExchange& exchange) {
    // The body is read before the lock is taken, so a slow client does not block the other calls.
    const auto body = readSmallBody(exchange, kMaxBody, "SocialConsentHandler");
    if (!body) return;
    const auto state = formValue(*body, "state");
    std::lock_guard lock(mutex_);
    auto dialog = openDialogs_.find(state);
    if (!isState(state) || dialog == openDialogs_.end())
        return refuse(exchange, 400, "invalid_request", "No such dialog is open");
    const std::string scope = dialog->second;
    // Removed before the consent is judged, so a state is good for one answer: after a refusal the
    // same state gets a 400. The scope is copied first because erasing destroys the entry.
    openDialogs_.erase(dialog);
    if (refusing_ || !user_ || formValue(*body, "consent") != "granted")
        return refuse(exchange, 403, "access_denied", "The user did not consent");
    ++grants_;
    // The lifetime sent is 60 * 24 * 3600 = 5184000 seconds.
    respondJson(exchange, 200,
                "{\"access_token\":" + jsonString(user_->token) + ",\"token_type\":\"bearer\",\"expires_in\":" +
                    std::to_string(kTokenLifetime) + ",\"granted_scopes\":" + jsonString(scope) +
                    ",\"user_id\":" + jsonString(user_->id) + ",\"state\":" + jsonString(state) + "}");
}

void SocialConsentHandler::setUser(User user) {
    std::lock_guard lock(mutex_);
    // Dialogs already open are answered with the new user's token, since the user is looked up
    // when the token is asked for.
    user_ = std::move(user);
}

void SocialConsentHandler::setRefusing(bool refusing) {
    std::lock_guard lock(mutex_);
    refusing_ = refusing;
}

int SocialConsentHandler::grants() const {
    std::lock_guard lock(mutex_);
    return grants_;
}

} // namespace service
