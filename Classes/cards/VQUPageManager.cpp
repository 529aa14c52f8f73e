/*
 * Turns a page name and its parameters into a view controller. The name selects an entry of the
 * page map, the entry's page type selects a controller class and the parameters it needs, and the
 * address template is filled into a query; a builder registered for that class then makes the
 * page. The map is loaded lazily or ahead on a global queue, and methods that replace it first
 * collect a load under way, so two installs do not run at once. The builder table is shared by the
 * process under its own mutex, while the map belongs to the manager's sequence.
 */
#include "Classes/cards/VQUPageManager.h"

#include "Classes/Model/VQFDataXMLServerClientUtility.h"
#include "Classes/cards/VQFPageMapUpdater.h"
#include "Classes/cards/VQFPath.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/StringValues.h"
#include "platform/system/Bundle.h"
#include "platform/ui/ViewController.h"

#include <map>
#include <mutex>

namespace {

constexpr const char* kGenericInit = "initWithPageTemplatePath:pageFetchURL:pageName:shouldDoServerUpdate:showBannerAd:";

// Created at the first call, so a builder can be registered during static initialisation whatever
// order the source files are initialised in. Both reads and writes of the builder table hold this
// mutex.
std::mutex& buildersMutex() {
    static std::mutex mutex;
    return mutex;
}
std::map<std::string, VQUPageManager::PageBuilder, std::less<>>& builders() {
    static std::map<std::string, VQUPageManager::PageBuilder, std::less<>> table;
    return table;
}

// An empty text counts as present, while a number or any other kind counts as absent. A track_id
// given as a number is therefore treated as missing.
std::optional<std::string> text(const platform::Dictionary& parameters, std::string_view key) {
    auto it = parameters.find(key);
    if (it == parameters.end() || !it->second.isString()) return std::nullopt;
    return it->second.string();
}

// An integer parameter given as a number or a text; the fallback when absent or of another kind.
std::int64_t integer(const platform::Dictionary& parameters, std::string_view key, std::int64_t fallback) {
    auto it = parameters.find(key);
    if (it == parameters.end()) return fallback;
    if (it->second.isString()) return platform::stringIntValue(it->second.string());
    if (it->second.isInteger()) return it->second.integerValue();
    return fallback;
}

// Accepts a text, a boolean or an integer, where any integer but 0 is true. Other kinds give the
// fallback, as an absent key does.
bool boolean(const platform::Dictionary& parameters, std::string_view key, bool fallback) {
    auto it = parameters.find(key);
    if (it == parameters.end()) return fallback;
    if (it->second.isString()) return platform::stringBoolValue(it->second.string());
    if (it->second.isBool()) return it->second.boolValue();
    if (it->second.isInteger()) return it->second.integerValue() != 0;
    return fallback;
}

// "doServerUpdate" of list pages: a non-empty text's truth value, else on.
bool serverUpdate(const platform::Dictionary& parameters) {
    auto value = text(parameters, "doServerUpdate");
    return !value || value->empty() || platform::stringBoolValue(*value);
}

// RFC 3986: everything but the unreserved characters is percent-encoded.
std::string percentEncoded(std::string_view value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes are read as unsigned because std::isalnum is undefined for negative values and the
    // shift below must give an index from 0 to 15. A space (0x20) becomes "%20", and a two-byte
    // UTF-8 letter such as C3 A9 becomes "%C3%A9".
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A text of "name=value" pairs joined by "&", each name and value encoded on its own; empty
// pieces are dropped.
std::string encodedPairs(std::string_view pairs) {
    std::string out;
    std::size_t at = 0;
    // The bound is inclusive because a trailing "&" leaves the position equal to the size, where
    // substr still gives an empty piece; the next step goes past the size and ends the loop.
    // "a=1&&b=x y" gives "a=1&b=x%20y".
    while (at <= pairs.size()) {
        std::size_t end = pairs.find('&', at);
        if (end == std::string_view::npos) end = pairs.size();
        std::string_view piece = pairs.substr(at, end - at);
        if (!piece.empty()) {
            if (!out.empty()) out += '&';
            // Only the first "=" separates name from value, so "q=a=b" gives "q=a%3Db". The input
            // must not be encoded yet, since a "%" in it turns into "%25".
            const std::size_t equals = piece.find('=');
            if (equals == std::string_view::npos) {
                out += percentEncoded(piece);
            } else {
                out += percentEncoded(piece.substr(0, equals));
                out += '=';
                out += percentEncoded(piece.substr(equals + 1));
            }
        }
        at = end + 1;
    }
    return out;
}

// The components of a page's update address after its "?": "word", "key=value", "$name" or
// "key=$name", in order.
std::vector<std::string_view> addressComponents(std::string_view address) {
    // An address without "?" is taken as all query. The views returned point into the caller's
    // text, which has to outlive them. Empty components are kept here, and the callers skip them.
    if (auto question = address.find('?'); question != std::string_view::npos) address.remove_prefix(question + 1);
    std::vector<std::string_view> components;
    for (std::size_t at = 0; at <= address.size();) {
        std::size_t end = address.find('&', at);
        if (end == std::string_view::npos) end = address.size();
        components.push_back(address.substr(at, end - at));
        at = end + 1;
    }
    return components;
}

// The parameter a component is filled from ("$name" or "key=$name"), else none.
std::optional<std::string_view> placeholderOf(std::string_view component) {
    // The "$" must come first in the component or directly after its first "=": "id=$track_id"
    // gives "track_id", while "id=a$b" is plain text. A lone "$" gives an empty name, which
    // differs from none.
    if (const std::size_t equals = component.find('='); equals != std::string_view::npos) component.remove_prefix(equals + 1);
    if (component.empty() || component.front() != '$') return std::nullopt;
    return component.substr(1);
}

// Touches files and the loaded map only, so it runs on any thread.
std::shared_ptr<VQFPageMap> installedOrBundledPageMap() {
    if (auto archived = VQFPageMapUpdater::createCurrentPageMap()) return archived;
    // An installed document that yields no map is passed over in favour of the resources' one, so
    // a damaged copy does not leave the app without pages. The last source's result is returned as
    // it is, null included.
    if (auto cached = VQFPageMapUpdater::createPageMapUpdaterFromCurrentCachedPageMapXML())
        if (auto map = cached->updatePageMapSynchronously()) return map;
    if (auto bundled = VQFPageMapUpdater::createPageMapUpdaterFromAppBundlePageMapXML())
        return bundled->updatePageMapSynchronously();
    return nullptr;
}

} // namespace

VQUPageManager::~VQUPageManager() {
    // A future made from a promise does not wait when destroyed, unlike one from std::async, so
    // the wait has to be written out.
    if (loadAhead_.valid()) loadAhead_.wait();
}

std::shared_ptr<VQUPageManager> VQUPageManager::sharedPageManager() { return platform::SharedInstance<VQUPageManager>::get(); }

void VQUPageManager::resetForTesting() { platform::SharedInstance<VQUPageManager>::reset(); }

void VQUPageManager::registerPageBuilder(const std::string& controllerClassName, PageBuilder builder) {
    std::lock_guard lock(buildersMutex());
    // Registering a class again replaces its earlier builder.
    if (builder)
        builders()[controllerClassName] = std::move(builder);
    else
        builders().erase(controllerClassName);
}

std::optional<std::string> VQUPageManager::controllerClassNameWithPageType(VQFPageType type) {
    static constexpr const char* kClasses[] = {
        "VQUGenericPageViewController",
        "VQUGenericPageViewController",
        "VQUTrackPageViewController",
        "VQUArtistPageViewController",
        "VQUAlbumPageViewController",
        "VQUHomePageViewController",
        "VQUCustomListPageViewController",
        "VQUChartDetailListPageViewController",
        "VQUQuilloCommandsPageViewController",
        "VQUArtistAlbumReviewPageViewController",
        "VQUGenericPageViewController",
        "VQUGenericNoTitlePageViewController",
        "VQUGenericWithMicrophonePageViewController",
        "VQUSearchTextPageViewController",
        "VQUSearchTextPageViewController",
    };
    // Page types count from 1, so type 6 reads index 5, the home page. A new type stops the build
    // here until the table has its class, and it also needs a case in
    // pageRequestFromPageMapWithPageName, or its requests come back as none.
    static_assert(std::size(kClasses) == kVQFPageTypeLast);
    if (type < 1 || type > kVQFPageTypeLast) return std::nullopt;
    return kClasses[type - 1];
}

VQFPageType VQUPageManager::pageTypeWithPageTypeString(const std::optional<std::string>& text) {
    return VQFDataXMLServerClientUtility::pageTypeWithPageTypeString(text);
}

std::shared_ptr<VQFPageMap> VQUPageManager::pageMap() {
    sequence_.checkCalledOnValidSequence();
    if (currentPageMap_) return currentPageMap_;
    // Blocks until a load under way has finished, and rethrows an exception that load ended with.
    // The future is used up either way, so the next call loads on this thread instead.
    settleLoadAhead();
    // A load ahead that found nothing is tried again here, as every later call does.
    if (!currentPageMap_) currentPageMap_ = installedOrBundledPageMap();
    return currentPageMap_;
}

void VQUPageManager::loadPageMapAhead() {
    sequence_.checkCalledOnValidSequence();
    if (currentPageMap_ || loadAhead_.valid()) return;
    // A promise can only be moved, so the task holds it through a shared pointer. The task
    // captures nothing of the manager: the map reaches currentPageMap_ only in settleLoadAhead, on
    // the manager's own sequence.
    auto promise = std::make_shared<std::promise<std::shared_ptr<VQFPageMap>>>();
    loadAhead_ = promise->get_future();
    platform::DispatchQueue::global()->async([promise] {
        try {
            promise->set_value(installedOrBundledPageMap());
        } catch (...) {
            promise->set_exception(std::current_exception()); // thrown where the map is asked for
        }
    });
}

void VQUPageManager::settleLoadAhead() {
    if (!loadAhead_.valid()) return;
    // Waits for the result and leaves the future invalid, so each load is collected once and
    // further calls return at once.
    auto map = loadAhead_.get();
    if (!currentPageMap_) currentPageMap_ = std::move(map);
}

void VQUPageManager::setCurrentPageMap(std::shared_ptr<VQFPageMap> map) {
    sequence_.checkCalledOnValidSequence();
    // Collecting the load first keeps its map from turning up later in place of the one set here.
    // Setting null drops the held map, and the next pageMap() loads again.
    settleLoadAhead();
    currentPageMap_ = std::move(map);
}

bool VQUPageManager::updatePageMapImmediatelyWithPageMapXML(const platform::Data& data) {
    sequence_.checkCalledOnValidSequence();
    settleLoadAhead();
    auto map = VQFPageMapUpdater(data).updatePageMapSynchronously();
    // A document that gives no map leaves the held one in place.
    if (!map) return false;
    currentPageMap_ = std::move(map);
    return true;
}

bool VQUPageManager::reinstallPageMap() {
    sequence_.checkCalledOnValidSequence();
    settleLoadAhead();
    // The archived map, which the normal load tries first, is passed over because the templates
    // have to be written from a document again.
    if (auto cached = VQFPageMapUpdater::createPageMapUpdaterFromCurrentCachedPageMapXML())
        if (auto map = cached->updatePageMapSynchronously()) {
            currentPageMap_ = std::move(map);
            return true;
        }
    return purgeCachedPageMapIfNeeded();
}

bool VQUPageManager::purgeCachedPageMapIfNeeded() {
    sequence_.checkCalledOnValidSequence();
    settleLoadAhead();
    // The install happens on every call; deciding whether it is needed is left to the caller. A
    // missing or empty resource returns false and keeps the held map.
    auto data = platform::FileManager::contentsOfFile(platform::Bundle::mainBundle()->pathForResource("page_map", "xml"));
    if (!data || data->empty()) return false;
    return updatePageMapImmediatelyWithPageMapXML(*data);
}

std::optional<std::string> VQUPageManager::pageFetchURLWithPageName(const std::string& name,
                                                                    const platform::Dictionary& parameters) {
    auto map = pageMap();
    auto entry = map ? map->entryWithPageName(name) : nullptr;
    if (!entry) return std::nullopt;
    // An entry without a template can still give a query, made of the extra pairs alone.
    return pageFetchURLWithTemplateURL(entry->pageUpdateURLTemplate(), parameters);
}

// pageRequestFromPageMapWithPageName dereferences the result for types 3, 4 and 5 without a check,
// so those cases must keep returning a name.
std::optional<std::string> VQUPageManager::itemParameterOfPageType(VQFPageType type) {
    switch (type) {
    case 3: return "track_id";
    case 4: return "artist_id";
    case 5: return "album_id";
    default: return std::nullopt;
    }
}

std::vector<std::string> VQUPageManager::missingAddressParameters(const std::string& name,
                                                                  const platform::Dictionary& parameters) {
    auto map = pageMap();
    auto entry = map ? map->entryWithPageName(name) : nullptr;
    std::vector<std::string> missing;
    // An unknown page or one without a template gives the same empty list as a page with nothing
    // missing, so the result does not tell whether the page exists.
    if (!entry || !entry->pageUpdateURLTemplate()) return missing;
    // With the template "p?v=2&id=$track_id" and no parameters the list is "track_id". An empty
    // text counts as given, and a name used twice is listed twice.
    for (std::string_view component : addressComponents(*entry->pageUpdateURLTemplate()))
        if (auto name = placeholderOf(component); name && !name->empty() && !text(parameters, *name)) missing.emplace_back(*name);
    return missing;
}

std::optional<std::string> VQUPageManager::pageFetchURLWithTemplateURL(const std::optional<std::string>& templateURL,
                                                                       const platform::Dictionary& parameters) {
    // Builds the query only, dropping what precedes the "?". The template
    // "p?v=2&id=$track_id&$more", with track_id "7 8", more "a=b" and extra pairs "&lang=en",
    // gives "v=2&id=7%208&a=b&lang=en".
    std::string extra = text(parameters, "extra_update_url_params").value_or("");
    if (!extra.empty() && extra.front() == '&') extra.erase(0, 1);
    const std::string extraPairs = encodedPairs(extra);
    // Without a template the result is the extra pairs or none. With one it is always a text,
    // which is empty when no component could be filled and there are no extra pairs.
    if (!templateURL || templateURL->empty()) return extraPairs.empty() ? std::nullopt : std::optional(extraPairs);

    std::string result;
    auto keep = [&result](const std::string& component) {
        if (component.empty()) return;
        if (!result.empty()) result += '&';
        result += component;
    };
    for (std::string_view component : addressComponents(*templateURL)) {
        const auto name = placeholderOf(component);
        if (!name) {
            // Copied without encoding, so the template has to hold its fixed parts in the form
            // they are sent.
            keep(std::string(component)); // a word or pair of the template itself
            continue;
        }
        const auto value = text(parameters, *name);
        // A missing value drops the whole component, key included, rather than sending "key=" with
        // nothing after it.
        if (!value) continue;
        // A bare "$name" stands for pairs of its own; "key=$name" takes the value.
        const std::size_t equals = component.find('=');
        keep(equals == std::string_view::npos ? encodedPairs(*value)
                                              : std::string(component.substr(0, equals + 1)) + percentEncoded(*value));
    }
    if (!extraPairs.empty()) result += "&" + extraPairs;
    return result;
}

std::string VQUPageManager::pageIdentity(const VQUPageRequest& request, const std::string& mapPageName,
                                         const platform::Dictionary& parameters) {
    // Pages of these kinds can share one map entry, so the requested name tells them apart:
    // "custom_page" opened with request_page_name "top" is identified as "top". The request's own
    // pageName differs, being "list_top" for a page of type 7.
    const bool customList = request.controllerClassName == "VQUCustomListPageViewController" ||
                            request.controllerClassName == "VQUSearchTextPageViewController";
    if (customList || mapPageName == "custom_page")
        if (auto requested = text(parameters, "request_page_name")) return *requested;
    return mapPageName;
}

std::optional<VQUPageRequest> VQUPageManager::pageRequestFromPageMapWithPageName(const std::string& name,
                                                                                 const platform::Dictionary& p) {
    auto map = pageMap();
    auto entry = map ? map->entryWithPageName(name) : nullptr;
    if (!entry || entry->pageType() == 0) return std::nullopt;
    auto className = controllerClassNameWithPageType(entry->pageType());
    if (!className) return std::nullopt;

    VQUPageRequest r;
    r.controllerClassName = *className;
    r.pageType = entry->pageType();
    // The file is named after the name asked for, while pageName comes from the entry. Nothing
    // here checks that the file exists.
    r.templatePath = (VQFPath::pathForPageMapCurrentDirectory() / (name + ".xml")).string();
    r.pageName = entry->pageName();
    r.shouldDoServerUpdate = entry->shouldDoServerUpdate();
    r.showBannerAd = entry->showBannerAd();
    // Called only in the cases that fetch, so the other page types leave fetchURL unset.
    auto fetch = [&] { return pageFetchURLWithPageName(name, p); };
    auto listSettings = [&] {
        r.defaultCardType = text(p, "default_card_type");
        r.defaultCardTypeVariant = text(p, "default_card_type_variant");
        r.defaultCardName = text(p, "default_card_name");
    };
    // The cases may overwrite what was taken from the entry above, so they have to come after it.
    // The item pages, types 3 to 5, give up without their identifier, while their names and images
    // are optional.
    switch (entry->pageType()) {
    case 1:
    case 2:
    case 12:
    case 13:
    case 14:
        r.initializer = kGenericInit;
        r.fetchURL = fetch();
        break;
    case 11:
        r.initializer = kGenericInit; // never fetches
        break;
    case 3:
        r.initializer = "initWithTrackID:";
        r.trackID = text(p, *itemParameterOfPageType(3));
        if (!r.trackID) return std::nullopt;
        break;
    case 4:
        r.initializer = "initWithArtistID:name:primaryImage:";
        r.artistID = text(p, *itemParameterOfPageType(4));
        if (!r.artistID) return std::nullopt;
        r.name = text(p, "name");
        r.primaryImage = text(p, "primary_image");
        break;
    case 5:
        r.initializer = "initWithAlbumID:name:artistName:primaryImage:";
        r.albumID = text(p, *itemParameterOfPageType(5));
        if (!r.albumID) return std::nullopt;
        r.albumName = text(p, "album_name");
        r.artistName = text(p, "artist_name");
        r.primaryImage = text(p, "primary_image");
        break;
    case 6:
        r.initializer = "initWithPageTemplatePath:pageFetchURL:";
        r.fetchURL = fetch();
        break;
    case 7:
        r.initializer = "initWithPageTemplatePath:pageFetchURL:pageName:";
        r.fetchURL = fetch();
        listSettings();
        r.defaultCardSubtitleMinLines = integer(p, "default_card_subtitle_min_lines", 1);
        r.defaultCardSubtitleMaxLines = integer(p, "default_card_subtitle_max_lines", 1);
        r.title = text(p, "page_title");
        // A request_page_name of "top" gives "list_top", and without one the name is just "list_".
        // The entry's update flag gives way to the parameter on the next line.
        r.pageName = "list_" + text(p, "request_page_name").value_or("");
        r.shouldDoServerUpdate = serverUpdate(p);
        break;
    case 8:
        r.initializer = kGenericInit;
        r.fetchURL = fetch();
        r.shouldDoServerUpdate = true; // charts always fetch
        listSettings();
        r.showBuy = boolean(p, "show_buy", true);
        r.chartType = text(p, "chart_type");
        r.initiallySelectedGenre = text(p, "active_genre");
        r.defaultCardSubtitleMinLines = integer(p, "default_card_subtitle_min_lines", 1);
        r.defaultCardSubtitleMaxLines = integer(p, "default_card_subtitle_max_lines", 1);
        r.pageName = "chart_" + r.chartType.value_or("");
        break;
    case 9: r.initializer = "init"; break;
    case 10:
        r.initializer = "init";
        // Both identifiers are optional here, unlike on the artist and album pages.
        r.artistID = text(p, "artist_id");
        r.albumID = text(p, "album_id");
        break;
    case 15:
        r.initializer = kGenericInit;
        r.fetchURL = fetch();
        listSettings();
        r.title = text(p, "page_title");
        // Replaces the entry's name even when the parameter is absent, which leaves pageName
        // without a value.
        r.pageName = text(p, "request_page_name");
        r.shouldDoServerUpdate = serverUpdate(p);
        r.listUpdateURL = text(p, "list_update_url");
        break;
    default: return std::nullopt;
    }
    return r;
}

std::shared_ptr<platform::ViewController>
VQUPageManager::pageViewControllerFromPageMapWithPageName(const std::string& name, const platform::Dictionary& parameters) {
    auto request = pageRequestFromPageMapWithPageName(name, parameters);
    if (!request) return nullptr;
    // The builder is copied out and run after the lock is released. The mutex is not recursive, so
    // a builder that registers another one or opens a page itself would otherwise deadlock.
    PageBuilder builder;
    {
        std::lock_guard lock(buildersMutex());
        auto it = builders().find(request->controllerClassName);
        if (it == builders().end()) return nullptr;
        builder = it->second;
    }
    auto controller = builder(*request);
    // Set once the builder has returned, so code that runs while the page is being built cannot
    // read this identity yet. A builder may return null, which is passed on to the caller.
    if (controller) setLogGAEventPageIdentity(*controller, pageIdentity(*request, name, parameters));
    return controller;
}
