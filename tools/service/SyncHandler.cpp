/*
 * Answers four sync requests with small XML documents, over one ledger of changes per user and
 * interface. A request passes from handle(), which gathers a POST body, to reply(), which takes
 * the mutex, works out the user, finds or loads the ledger, checks the client's token against its
 * revision and then branches on the method. Reading branches compute their answer from the
 * ledger's log, while a push is applied to a copy, written to disk and then put in place of the
 * old one. The mutex guards the ledgers, the set of damaged keys and the countdown of injected
 * failures.
 */
#include "tools/service/SyncHandler.h"

#include "tools/service/ServiceError.h"
#include "tools/service/ServiceRouter.h"

#include "platform/foundation/Hashing.h"
#include "tools/service/ServiceXml.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace service {

namespace {

const std::set<std::string> kMethods{"getUserDataStatus", "getUserDataDiff", "getUserData", "setUserData"};
const std::set<std::string> kInterfaces{"searches", "bookmarks"};

// Falls through to "set_user_data" for any name not tested above it, so it relies on handles()
// having let in just the four known methods.
std::string elementFor(const std::string& method) {
    if (method == "getUserDataStatus") return "get_user_data_status";
    if (method == "getUserDataDiff") return "get_user_data_diff";
    if (method == "getUserData") return "get_user_data";
    return "set_user_data";
}

// Attributes and children go in as they stand: callers escape values themselves and start the
// attribute text with a space. Empty children give a self-closing element.
std::string document(const std::string& element, const std::string& attributes, const std::string& children = {}) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><corvane><" + element + attributes +
           (children.empty() ? "/>" : ">" + children + "</" + element + ">") + "</corvane>";
}

std::string failure(const std::string& method, const std::string& error) {
    return document(elementFor(method), " success=\"false\" error=\"" + escapeAttribute(error) + "\"");
}

// The revision of a client token; the empty token is revision 0.
std::optional<long> revisionOfToken(const std::string& token) {
    // A client that has synced nothing sends no token, which reads as revision 0, the state before
    // the first batch.
    if (token.empty()) return 0;
    const std::string prefix = "{\"r\":";
    // The prefix has 5 characters, so the shortest token with one digit and the closing brace has
    // 7. For {"r":12}, 8 long, the substr below takes 8 - 5 - 1 = 2 characters from position 5,
    // giving 12.
    if (token.size() < prefix.size() + 2 || token.compare(0, prefix.size(), prefix) != 0 || token.back() != '}')
        return std::nullopt;
    return SyncLedger::decimal(token.substr(prefix.size(), token.size() - prefix.size() - 1));
}

// The actions of a pushed "actions" document; nothing when the body is not one.
std::optional<std::vector<SyncLedger::Action>> pushedActions(const std::string& body) {
    XmlDocument parsed = parseXml(body);
    xmlNode* root = parsed ? xmlDocGetRootElement(parsed.get()) : nullptr;
    if (!root || !isXmlElement(root, "actions")) return std::nullopt;
    std::vector<SyncLedger::Action> actions;
    for (xmlNode* child = root->children; child; child = child->next) {
        if (!isXmlElement(child, "action")) continue;
        SyncLedger::Action action{xmlAttribute(child, "type"), xmlAttribute(child, "id"), {}};
        for (xmlNode* content = child->children; content; content = content->next) {
            if (!isXmlElement(content, "content")) continue;
            // Writes the content element back out as XML text, tags included. Coming from a parsed
            // tree it is well formed, which is what lets reply() later put it into an answer
            // unescaped. The bytes are copied into the action before the buffer is freed.
            xmlBufferPtr buffer = xmlBufferCreate();
            xmlNodeDump(buffer, parsed.get(), content, 0, 0);
            action.content.assign(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                                  static_cast<std::size_t>(xmlBufferLength(buffer)));
            xmlBufferFree(buffer);
            // The first content element is the record; further ones in the same action are
            // ignored.
            break;
        }
        // An add or update without its record has nothing to keep.
        if (action.type != "remove" && action.content.empty()) continue;
        actions.push_back(std::move(action));
        // One action over the limit rejects the whole push instead of cutting it short, so a
        // client is not told that a partly stored batch succeeded.
        if (actions.size() > SyncHandler::kMaxActionsPerPush) return std::nullopt;
    }
    return actions;
}

} // namespace

// Splits at the first two colons. "getUserData:auth_fail:2" has them at 11 and 21, so the error is
// the 21 - 11 - 1 = 9 characters from 12, and times is 2. Without a second colon times stays empty
// and the failure does not run out. An unknown method, an empty error or a count outside 1 to
// 1000000 gives nothing.
std::optional<SyncOptions::Failure> SyncOptions::parseFailure(const std::string& text) {
    const auto first = text.find(':');
    if (first == std::string::npos || first == 0) return std::nullopt;
    Failure failure;
    failure.method = text.substr(0, first);
    if (!kMethods.count(failure.method)) return std::nullopt;
    const auto second = text.find(':', first + 1);
    failure.error = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (failure.error.empty()) return std::nullopt;
    if (second != std::string::npos) {
        const auto times = SyncLedger::decimal(text.substr(second + 1));
        if (!times || *times < 1 || *times > 1000000) return std::nullopt;
        failure.times = static_cast<int>(*times);
    }
    return failure;
}

SyncHandler::SyncHandler(SyncOptions options, UserOf userOf) : options_(std::move(options)), userOf_(std::move(userOf)) {}

std::string SyncHandler::tokenForRevision(long revision) { return "{\"r\":" + std::to_string(revision) + "}"; }

bool SyncHandler::handles(const ServiceRequest& request) const {
    if (request.path != "/v2/" && request.path != "/v2") return false;
    const auto method = request.parameter("method");
    if (!method || !kMethods.count(*method)) return false;
    // A known method with the wrong HTTP verb is not handled here, so reply() can take
    // "setUserData" to have come with a body.
    return request.method == (*method == "setUserData" ? "POST" : "GET");
}

void SyncHandler::handle(ServiceExchange& exchange) {
    std::string body;
    if (exchange.request().method == "POST") {
        auto read = exchange.readBody([&](std::span<const std::uint8_t> bytes) -> platform::Status {
            // Checked before appending, so the body held in memory stays within kMaxPushBody, 4
            // MiB.
            if (body.size() + bytes.size() > kMaxPushBody)
                return platform::Status(serviceError(ServiceErrorCode::RequestTooLarge, "Sync batch too large"));
            body.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            return {};
        });
        if (!read) {
            const std::string error = errorDocument(read.error().localizedDescription());
            exchange.respond(statusForBodyError(read.error()), kXmlContentType, asBytes(error));
            return;
        }
    }
    // Sync failures also go out with status 200; clients tell them by the "success" attribute.
    // Just a body that could not be read gets another status.
    exchange.respond(200, kXmlContentType, asBytes(reply(exchange.request(), body)));
}

// User "ab" with "searches" maps to "user-6162-searches.xml", a signed-out client to
// "shared-searches.xml". The "user-" prefix keeps a user's file apart from the shared one. The
// interface is used as it is, which holds because reply() checks it against kInterfaces first.
std::optional<std::filesystem::path> SyncHandler::fileFor(const Key& key) const {
    if (!options_.dataDirectory) return std::nullopt;
    // The user's name never becomes a path of its own making.
    return *options_.dataDirectory /
           ((key.first.empty() ? std::string("shared")
                               : "user-" + platform::Hashing::hexString(platform::Data(key.first.begin(), key.first.end()))) +
            "-" + key.second + ".xml");
}

// Call with mutex_ held. The pointer stays good after the call, since map entries do not move when
// others are inserted and nothing here erases them.
SyncLedger* SyncHandler::ledger(const Key& key) {
    if (damaged_.count(key)) return nullptr;
    if (auto found = ledgers_.find(key); found != ledgers_.end()) return &found->second;
    SyncLedger loaded;
    if (auto file = fileFor(key)) {
        std::ifstream in(*file, std::ios::binary);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            auto parsed = SyncLedger::parse(text.str());
            if (!parsed) {
                std::fprintf(stderr, "varnello-service: %s is not a sync ledger; it is left alone\n", file->c_str());
                // Remembering the key keeps a later push from starting an empty ledger and saving
                // it over the damaged file. The file is not read again while this handler lives.
                damaged_.insert(key);
                return nullptr;
            }
            loaded = std::move(*parsed);
        }
    }
    return &ledgers_.emplace(key, std::move(loaded)).first->second;
}

// Written whole to a new file that then takes the old one's name: a failed write leaves the
// last good ledger.
bool SyncHandler::save(const Key& key, const SyncLedger& ledger) const {
    const auto file = fileFor(key);
    if (!file) return true;
    std::error_code ignored;
    std::filesystem::create_directories(file->parent_path(), ignored);
    // The temporary file sits in the same folder as the target, so the rename stays within one
    // file system and replaces the old file in one step.
    const std::filesystem::path temporary = file->string() + ".new";
    const std::string text = ledger.serialized();
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t written = 0;
    while (written < text.size()) {
        // write() may take fewer bytes than asked, so the loop goes on from where it stopped. An
        // error leaves written short of the text's size, which fails the save below.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // The data is flushed before the rename, so that the final name does not come to stand for
    // contents that have not reached the disk.
    const bool ok = written == text.size() && ::fsync(fd) == 0;
    // close() stands first in the condition so that the descriptor is closed even when writing
    // failed; the rename is reached after all else succeeded.
    if (::close(fd) != 0 || !ok || std::rename(temporary.c_str(), file->c_str()) != 0) {
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

// Call with mutex_ held, as it counts down in options_. A used-up entry is skipped, so a later one
// for the same method takes over: "getUserData:a:1" followed by "getUserData:b" answers a once,
// then b.
std::optional<std::string> SyncHandler::injectedFailure(const std::string& method) {
    for (auto& failure : options_.failures) {
        if (failure.method != method) continue;
        if (failure.times && *failure.times <= 0) continue;
        if (failure.times) --*failure.times;
        return failure.error;
    }
    return std::nullopt;
}

std::string SyncHandler::reply(const ServiceRequest& request, const std::string& body) {
    const std::string method = request.parameter("method").value_or("");
    const std::string interface = request.parameter("interface").value_or("");
    // Held to the end, file writing included, so that two pushes cannot both build on the same
    // revision. userOf_ runs under it too and must not call back into reply().
    std::lock_guard lock(mutex_);
    // Comes before the other checks, so a counted failure is used up even by a request that would
    // have failed anyway.
    if (auto injected = injectedFailure(method)) return failure(method, *injected);
    if (!kInterfaces.count(interface)) return failure(method, "generic");
    // Without a UserOf function all clients share the ledger of the empty user.
    const auto user = userOf_ ? userOf_(request) : std::optional<std::string>(std::string());
    if (!user) return failure(method, "auth_fail");
    const Key key{*user, interface};
    SyncLedger* held = ledger(key);
    if (!held) return failure(method, "generic");
    const auto clientRevision = revisionOfToken(request.parameter("key").value_or(""));
    if (!clientRevision || *clientRevision > held->revision()) return failure(method, "reset_db");
    const std::int64_t skew = options_.skew ? 1 : 0;

    if (method == "getUserDataStatus") {
        const bool upToDate = *clientRevision == held->revision();
        // The checksum describes the ledger's current revision, not the client's.
        return document("get_user_data_status", std::string(" success=\"true\" upToDate=\"") + (upToDate ? "true" : "false") +
                                                    "\" checksum=\"" + std::to_string(held->checksum(held->revision()) + skew) +
                                                    "\"");
    }
    if (method == "getUserDataDiff") {
        const auto changes = held->changesBetween(*clientRevision, held->revision());
        return document("get_user_data_diff", " success=\"true\" numChanges=\"" + std::to_string(changes.size()) +
                                                  "\" revisionToken=\"" + escapeAttribute(tokenForRevision(held->revision())) +
                                                  "\"");
    }
    if (method == "getUserData") {
        const auto stop = revisionOfToken(request.parameter("stop").value_or(""));
        // The stop token fixes the end of the range, so pages fetched in turn stay consistent
        // while other clients push. A missing stop reads as revision 0 and so passes just for a
        // client that is itself at 0.
        if (!stop || *stop < *clientRevision || *stop > held->revision()) return failure(method, "out_of_date");
        const auto changes = held->changesBetween(*clientRevision, *stop);
        const auto position = SyncLedger::decimal(request.parameter("position").value_or("0"));
        const auto length =
            request.parameter("length") ? SyncLedger::decimal(*request.parameter("length")) : std::optional<long>(changes.size());
        if (!position || !length) return failure(method, "generic");
        std::string actions = "<actions>";
        const auto begin = static_cast<std::size_t>(std::min<long>(*position, static_cast<long>(changes.size())));
        // Both ends are clamped to the number of changes: with 250 changes, position 200 and
        // length 100 give 200 to 250, and a position past the end gives an empty list. The
        // checksum below covers the whole set at the stop revision, not the page.
        const auto end = static_cast<std::size_t>(std::min<long>(*position + *length, static_cast<long>(changes.size())));
        for (std::size_t i = begin; i < end; ++i) {
            const auto& change = changes[i];
            actions += "<action type=\"" + change.type + "\" id=\"" + escapeAttribute(change.id) + "\"" +
                       (change.content.empty() ? "/>" : ">" + change.content + "</action>");
        }
        actions += "</actions>";
        return document("get_user_data", " success=\"true\" checksum=\"" + std::to_string(held->checksum(*stop) + skew) + "\"",
                        actions);
    }
    // setUserData: a client that has not taken in every change pulls first.
    if (*clientRevision != held->revision()) return failure(method, "out_of_date");
    const auto actions = pushedActions(body);
    if (!actions) return failure(method, "generic");
    // Works on a copy, so a failed save leaves the ledger in memory at the same revision as the
    // file and the client can push the batch again.
    SyncLedger next = *held;
    const std::int64_t delta = next.apply(*actions);
    if (!save(key, next)) return failure(method, "generic");
    *held = std::move(next);
    return document("set_user_data", " success=\"true\" revisionToken=\"" + escapeAttribute(tokenForRevision(held->revision())) +
                                         "\" checksumDelta=\"" + std::to_string(delta + skew) + "\"");
}

} // namespace service
