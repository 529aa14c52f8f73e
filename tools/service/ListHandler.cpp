/*
 * Serves list documents cut down to the items a client asked for, and PNG images by name. A list
 * request reads the fixture named after its method, passes through answer(), which works out the
 * range, and slice(), which drops the items outside it, and then has the service address filled
 * in. handle() expects a request that handles() accepted.
 */
#include "tools/service/ListHandler.h"

#include "tools/service/ServiceRouter.h"

#include <algorithm>
#include <sstream>

namespace service {

namespace {

bool isPlainImageName(const std::string& name) {
    return !name.empty() && name.size() <= 64 &&
           name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") == std::string::npos;
}

// The space after each name matters: a container such as "tracks" begins with the same letters but
// does not count as an item.
bool isListItemLine(const std::string& line) {
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return false;
    for (const char* element : {"<album ", "<track ", "<artist ", "<video ", "<item ", "<image "})
        if (line.compare(start, std::char_traits<char>::length(element), element) == 0) return true;
    return false;
}

// Text that is not purely digits gives the fallback, so "-5" never yields a negative number. Nine
// digits at most keep the value within a 32-bit long, so std::stol cannot throw.
long number(const std::optional<std::string>& text, long fallback) {
    if (!text || text->empty() || text->size() > 9 || text->find_first_not_of("0123456789") != std::string::npos) return fallback;
    return std::stol(*text);
}

} // namespace

bool ListHandler::handles(const ServiceRequest& request) const {
    if (request.method != "GET") return false;
    if (request.path.rfind("/images/", 0) == 0) return true;
    if (request.path != "/v2/" && request.path != "/v2") return false;
    const auto method = request.parameter("method");
    return method && std::find_if(std::begin(kMethods), std::end(kMethods), [&](const char* m) { return *method == m; }) !=
                         std::end(kMethods);
}

// Lines that are not items are kept wherever they stand, so the list's header and end survive.
// Position 2 with length 3 keeps the items with index 2, 3 and 4; a position past the end leaves a
// list without items.
std::string ListHandler::slice(const std::string& document, long position, long length) {
    std::istringstream in(document);
    std::string line, out;
    long index = 0;
    while (std::getline(in, line)) {
        if (isListItemLine(line)) {
            const bool keep = index >= position && index - position < length;
            ++index;
            if (!keep) continue;
        }
        out += line + '\n';
    }
    return out;
}

void ListHandler::handle(ServiceExchange& exchange) {
    const ServiceRequest& request = exchange.request();
    if (request.path.rfind("/images/", 0) == 0) {
        std::string name = request.path.substr(8);
        // The suffix has to come off before the name check, which allows no dots. A bare ".png"
        // fails the size test.
        const bool png = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
        if (png) name.resize(name.size() - 4);
        if (!png || !isPlainImageName(name)) {
            exchange.respond(404, "text/plain", asBytes(std::string("no such image")));
            return;
        }
        auto image = fixtures_.file("images/" + name + ".png");
        if (!image) {
            exchange.respond(404, "text/plain", asBytes(std::string("no such image")));
            return;
        }
        exchange.respond(200, "image/png", asBytes(*image));
        return;
    }
    // handles() let through only the names in kMethods, so the parameter is present and the file
    // name is one of a fixed set.
    const std::string method = *request.parameter("method");
    auto document = fixtures_.file("lists/" + method + ".xml");
    if (!document) {
        exchange.respond(404, kXmlContentType, asBytes(errorDocument("No such list")));
        return;
    }
    exchange.respond(200, kXmlContentType, asBytes(withServiceAddress(answer(*document, request), request)));
}

std::string ListHandler::answer(const std::string& document, const ServiceRequest& request) {
    // A page number takes precedence over position and length. Page 3 with 4 records per page
    // becomes position 8, length 4; a zero for either is raised to 1.
    if (request.parameter("pageNumber")) {
        const long page = std::max(1L, number(request.parameter("pageNumber"), 1));
        const long records = std::max(1L, number(request.parameter("recordsPerPage"), 4));
        std::string out = slice(document, (page - 1) * records, records);
        const std::string first = "current_page=\"1\"";
        if (auto at = out.find(first); at != std::string::npos)
            out.replace(at, first.size(), "current_page=\"" + std::to_string(page) + "\"");
        return out;
    }
    return slice(document, number(request.parameter("position"), 0), number(request.parameter("length"), 10));
}

std::string withServiceAddress(std::string document, const ServiceRequest& request) {
    return ResultFixtures::withServiceHost(std::move(document), request.headers.get("Host").value_or("127.0.0.1"));
}

} // namespace service
