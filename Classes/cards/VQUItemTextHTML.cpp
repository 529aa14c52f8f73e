/*
 * Prepares text and HTML for pages by string work alone, with no HTML parser. Values need escaping
 * or percent-encoding before they go into a template, because the filling step copies its
 * arguments unchanged. The link and paragraph steps match fixed spellings, so "<p id=...>" passes
 * through as it is. No state is kept between calls.
 */
#include "Classes/cards/VQUItemTextHTML.h"

#include "Classes/Model/VQDPeravoData.h"
#include "platform/system/Bundle.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace {

constexpr std::size_t kMaxTemplateBytes = 256 * 1024;

std::string ownLink(std::string_view query) {
    return std::string("varnello://") + VQDPeravoData::kPublicWebHost + "/?" + std::string(query);
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not replaced again. from must not be empty, or the loop would insert without end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::string VQUItemTextHTML::escapedText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string VQUItemTextHTML::percentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Bytes are read unsigned so that the shift below gives an index of 0 to 15: "é" in UTF-8 is
    // C3 A9 and becomes "%C3%A9".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string VQUItemTextHTML::filledTemplate(std::string_view format, const std::vector<std::string>& arguments) {
    std::string out;
    std::size_t next = 0, from = 0;
    // Only the template is searched, not the output: "%@-%@-%@" with {"a", "b"} gives "a-b-".
    for (std::size_t at = format.find("%@"); at != std::string_view::npos; at = format.find("%@", from)) {
        out.append(format.substr(from, at - from));
        if (next < arguments.size()) out += arguments[next];
        ++next;
        from = at + 2;
    }
    out.append(format.substr(from));
    return out;
}

std::string VQUItemTextHTML::withOwnLinks(std::string_view html) {
    static constexpr std::pair<std::string_view, std::string_view> kShortLinks[] = {
        {"?ar=", "artist_id="}, {"?al=", "album_id="}, {"?t=", "track_id="}};
    std::string out;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = html.find("href=", from);
        if (at == std::string_view::npos) break;
        std::size_t value = at + 5;
        if (value < html.size() && (html[value] == '"' || html[value] == '\'')) ++value;
        out.append(html.substr(from, value - from));
        // An unmatched value is left for the next copy; from is already past this "href=", so the
        // loop advances on each turn. With href="?ar=7" the output gets the link ending in
        // "artist_id=" and copying resumes at the 7.
        from = value;
        for (const auto& [shortLink, query] : kShortLinks)
            if (html.substr(value, shortLink.size()) == shortLink) {
                out += ownLink(query);
                from = value + shortLink.size();
                break;
            }
    }
    out.append(html.substr(from));
    return out;
}

std::string VQUItemTextHTML::withParagraphClass(std::string_view html, std::string_view className) {
    std::string out(html);
    replaceAll(out, "<p>", "<p class=\"" + std::string(className) + "\">");
    return out;
}

std::string VQUItemTextHTML::templateNamed(const std::string& name) {
    const auto path = platform::Bundle::mainBundle()->pathForResource(name, "html");
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    std::string text(kMaxTemplateBytes, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // Cut to the bytes really read; a file that fails to open gives none and so the empty string.
    text.resize(std::size_t(in.gcount()));
    return text;
}
