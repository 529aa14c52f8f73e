#include "tools/service/ItemPages.h"

#include "tools/service/ServiceError.h"
#include "tools/service/ServiceRouter.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace service {

namespace {

struct KindNames {
    const char* element;   // "track"
    const char* idName;    // "track_id"
    const char* nameName;  // "track_name"
    const char* catalogue; // "catalogue/tracks.xml"
    const char* page;      // "pages/track_page.xml"
};

KindNames namesOf(ItemPages::Kind kind) {
    switch (kind) {
    case ItemPages::Kind::Artist: return {"artist", "artist_id", "artist_name", "catalogue/artists.xml", "pages/artist_page.xml"};
    case ItemPages::Kind::Album: return {"album", "album_id", "album_name", "catalogue/albums.xml", "pages/album_page.xml"};
    case ItemPages::Kind::Track: break;
    }
    return {"track", "track_id", "track_name", "catalogue/tracks.xml", "pages/track_page.xml"};
}

// The catalogue's elements of one kind, each whole (start tag to its end). The catalogue holds
// them one after another, none inside another of its kind.
std::vector<std::string_view> elements(std::string_view catalogue, const std::string& element) {
    std::vector<std::string_view> found;
    const std::string open = "<" + element + " ";
    const std::string close = "</" + element + ">";
    for (auto at = catalogue.find(open); at != std::string_view::npos; at = catalogue.find(open, at + 1)) {
        const auto tagEnd = catalogue.find('>', at);
        if (tagEnd == std::string_view::npos) break;
        auto end = tagEnd + 1;
        if (catalogue[tagEnd - 1] != '/') {
            const auto closing = catalogue.find(close, tagEnd);
            if (closing == std::string_view::npos) break;
            end = closing + close.size();
        }
        found.push_back(catalogue.substr(at, end - at));
    }
    return found;
}

std::string_view startTag(std::string_view element) { return element.substr(0, element.find('>') + 1); }

// A list row: the element's start tag alone, closed, on a line of its own.
std::string listRow(std::string_view element) {
    std::string_view tag = startTag(element);
    if (tag.size() < 2) return {};
    std::string row = "          ";
    row += tag[tag.size() - 2] != '/' ? std::string(tag.substr(0, tag.size() - 1)) + "/>" : std::string(tag);
    return row + '\n';
}

// The element's start tag left open, for children a template adds and closes itself.
std::string openTag(std::string_view element) {
    std::string tag(startTag(element));
    if (tag.size() >= 2 && tag[tag.size() - 2] == '/') tag.erase(tag.size() - 2, 1);
    return tag;
}

// The raw (still escaped) value of an attribute of the element's start tag.
std::string_view attribute(std::string_view element, const std::string& name) {
    const std::string_view tag = startTag(element);
    const std::string key = " " + name + "=\"";
    const auto at = tag.find(key);
    if (at == std::string_view::npos) return {};
    const auto start = at + key.size();
    return tag.substr(start, tag.find('"', start) - start);
}

std::string_view childText(std::string_view element, const std::string& child) {
    const std::string open = "<" + child + ">";
    const auto at = element.find(open);
    if (at == std::string_view::npos) return {};
    const auto start = at + open.size();
    const auto end = element.find("</" + child + ">", start);
    return end == std::string_view::npos ? std::string_view() : element.substr(start, end - start);
}

// Whether a track names the item: its album, or one of its artists.
bool trackNames(std::string_view track, ItemPages::Kind kind, const std::string& id) {
    if (kind == ItemPages::Kind::Album) return attribute(track, "album_id") == id;
    const std::string key = "artist_id=\"" + id + "\"";
    return track.find(key) != std::string_view::npos;
}

void replaceAll(std::string& text, const std::string& marker, std::string_view value) {
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
}

// An attribute's value as text: the entities the catalogue writes turned back into characters.
std::string unescaped(std::string_view value) {
    static constexpr std::pair<std::string_view, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string text;
    for (std::size_t at = 0; at < value.size();) {
        const auto entity = std::find_if(std::begin(entities), std::end(entities),
                                         [&](const auto& e) { return value.substr(at, e.first.size()) == e.first; });
        if (value[at] == '&' && entity != std::end(entities)) {
            text += entity->second;
            at += entity->first.size();
        } else {
            text += value[at++];
        }
    }
    return text;
}

std::string lowerCase(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The words of a text, lower case: runs of letters and digits (any byte of a UTF-8 sequence
// counts as a letter), at most `limit` of them.
std::vector<std::string> wordsOf(const std::string& text, std::size_t limit) {
    std::vector<std::string> words;
    std::string word;
    for (unsigned char c : lowerCase(text) + ' ') {
        if (words.size() == limit) break;
        if (c >= 0x80 || std::isalnum(c)) {
            word += static_cast<char>(c);
        } else if (!word.empty()) {
            words.push_back(std::exchange(word, {}));
        }
    }
    return words;
}

// Whether every word of the term begins a word of the track's title or artist; a term without
// words matches nothing.
bool matchesTerm(const std::string& term, const std::string& title, const std::string& artist) {
    // Only the term's first words count, so a long term costs no more than a short one.
    constexpr std::size_t kMaxTermWords = 16;
    const std::vector<std::string> wanted = wordsOf(term, kMaxTermWords);
    const std::vector<std::string> words = wordsOf(title + " " + artist, std::numeric_limits<std::size_t>::max());
    // Each word of the term begins a word of the song's: "harb" finds "Harbour", "low" not "Slow".
    return !wanted.empty() && std::all_of(wanted.begin(), wanted.end(), [&](const std::string& prefix) {
        return std::any_of(words.begin(), words.end(), [&](const std::string& word) { return word.rfind(prefix, 0) == 0; });
    });
}

} // namespace

platform::Result<std::string> ItemPages::textSearchPage(const std::string& templateFile, const std::string& noResultsFile,
                                                        const std::string& term) const {
    auto catalogue = fixtures_.file("catalogue/tracks.xml");
    if (!catalogue) return catalogue.error();
    std::string tracks;
    std::size_t trackCount = 0;
    for (std::string_view track : elements(*catalogue, "track")) {
        if (trackCount == kMaxSearchResults) break;
        if (!matchesTerm(term, unescaped(attribute(track, "track_name")), unescaped(attribute(track, "artist_display_name"))))
            continue;
        tracks += listRow(track);
        ++trackCount;
    }
    auto page = fixtures_.file(trackCount > 0 ? templateFile : noResultsFile);
    if (!page) return page.error();
    std::string text = std::move(*page);
    replaceAll(text, "{tracks}", tracks);
    replaceAll(text, "{track_count}", std::to_string(trackCount));
    replaceAll(text, "{term}", escapeAttribute(term));
    return text;
}

platform::Result<std::string> ItemPages::page(Kind kind, const std::string& id, bool onStation) const {
    return pageFrom(onStation && kind == Kind::Track ? "pages/track_page_station.xml" : namesOf(kind).page, kind, id);
}

platform::Result<std::string> ItemPages::pageFrom(const std::string& templateFile, Kind kind, const std::string& id) const {
    const KindNames names = namesOf(kind);
    auto catalogue = fixtures_.file(names.catalogue);
    if (!catalogue) return catalogue.error();
    std::string_view item;
    for (std::string_view candidate : elements(*catalogue, names.element))
        if (attribute(candidate, names.idName) == id) item = candidate;
    if (item.empty()) return serviceError(ServiceErrorCode::MissingFixture, std::string("no ") + names.element + " " + id);

    auto page = fixtures_.file(templateFile);
    if (!page) return page.error();
    std::string text = std::move(*page);
    std::string tracks;
    std::size_t trackCount = 0;
    if (kind != Kind::Track) {
        auto catalogueTracks = fixtures_.file("catalogue/tracks.xml");
        if (!catalogueTracks) return catalogueTracks.error();
        for (std::string_view track : elements(*catalogueTracks, "track")) {
            if (!trackNames(track, kind, id)) continue;
            tracks += listRow(track);
            ++trackCount;
        }
    }
    // An artist's albums, as list rows.
    std::string albums;
    std::size_t albumCount = 0;
    if (kind == Kind::Artist && text.find("{albums}") != std::string::npos) {
        auto catalogueAlbums = fixtures_.file("catalogue/albums.xml");
        if (!catalogueAlbums) return catalogueAlbums.error();
        for (std::string_view album : elements(*catalogueAlbums, "album")) {
            if (attribute(album, "artist_id") != id) continue;
            albums += listRow(album);
            ++albumCount;
        }
    }
    replaceAll(text, "{albums}", albums);
    replaceAll(text, "{album_count}", std::to_string(albumCount));
    // The item's own values first: the element itself holds "{service}", filled in later.
    replaceAll(text, "{tracks}", tracks);
    replaceAll(text, "{track_count}", std::to_string(trackCount));
    replaceAll(text, "{name}", attribute(item, names.nameName));
    replaceAll(text, "{id}", id);
    replaceAll(text, "{lyrics}", childText(item, "lyrics"));
    replaceAll(text, "{item_start}", openTag(item));
    replaceAll(text, "{item}", item);
    return text;
}

} // namespace service
