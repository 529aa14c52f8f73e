/*
 * Runs the map from the command line and answers with an exit code. run() checks the KEY=VALUE
 * parameters first, then chooses by kind: live markers on a world map, the user's own markers and
 * their clusters, or a list printed before and after a refresh. The lookups finish asynchronously,
 * so each is started and then waited for through io.wait with a time limit. Results go to io.out
 * and complaints to io.err.
 */
#include "Classes/mapscreens/VQMapCommand.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoMapMarker.h"
#include "Classes/Model/VQDMapHooks.h"
#include "Classes/app/VQHeadlessApplication.h"
#include "Classes/app/VQSession.h"
#include "Classes/map/VQAMapMarkerClusteringAlgorithm.h"
#include "Classes/map/VQDAsyncUserLocalMapDataSource.h"
#include "Classes/map/VQDMapFilters.h"
#include "Classes/map/VQDMapPlaces.h"
#include "Classes/mapscreens/VQUMapLiveMarkers.h"
#include "Classes/net/PeravoGrabber.h"
#include "platform/foundation/Date.h"
#include "platform/system/Calendar.h"
#include "platform/ui/ViewRenderer.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

namespace {

// The screen the command stands in for: a world map of one live map id and its filters.
class MapCommandHost : public VQUMapLiveMarkersHost {
public:
    std::optional<std::string> liveMapId() const override { return liveId; }
    std::uint64_t mapType() const override { return 0; }
    platform::CoordinateRegion region() const override { return screenRegion; }
    void setRegion(platform::CoordinateRegion r) override { screenRegion = r; }
    std::optional<platform::LocationCoordinate2D> location() const override { return userLocation; }
    bool exact() const override { return false; }
    std::vector<std::string> visibleFilterNames() const override { return filters; }
    bool adjustRegionToFitMarkers() const override { return fit; }
    void setAdjustRegionToFitMarkers(bool v) override { fit = v; }
    void logAction(const std::string&, const std::optional<std::string>&) override {}
    // True only the first time an event and id are seen together, because insert reports whether
    // the joined string was new. A missing id counts as an empty one.
    bool shouldLogEventDisplay(const std::string& event, const std::optional<std::string>& id) override {
        return shown.insert(event + id.value_or("")).second;
    }

    std::optional<std::string> liveId;
    platform::CoordinateRegion screenRegion{};
    std::optional<platform::LocationCoordinate2D> userLocation;
    std::vector<std::string> filters;
    // Stays false until the setter turns it on, so the region given on the command line is not
    // marked for refitting at the start.
    bool fit = false;
    std::set<std::string> shown;
};

// The numbers are optional so that a value not given differs from zero. The world map uses all
// four, or else lat and lon alone; the user's map uses them only when all four are there. Other
// combinations pass the checks but have no effect.
struct MapCommandPlace {
    std::optional<double> lat, lon, latSpan, lonSpan;
    std::string filter = "all";
    std::string time = "all";
};

// Also prints spans, which callers pass as a latitude and longitude pair. snprintf cuts text that
// would not fit the buffer.
std::string mapCommandCoordinate(platform::LocationCoordinate2D c) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f, %.6f", c.latitude, c.longitude);
    return text;
}

// Numbers must be finite and on Earth; spans positive.
bool readMapCommandParameters(const std::vector<std::string>& parameters, MapCommandPlace& place, std::ostream& err) {
    for (const auto& parameter : parameters) {
        const auto equals = parameter.find('=');
        // Only the first equals sign splits, so "filter=a=b" gives the value "a=b". Without one,
        // substr takes the whole text as the key and the next test rejects it.
        const std::string key = parameter.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : parameter.substr(equals + 1);
        if (equals == std::string::npos || value.empty()) {
            err << "varnello: map parameters are KEY=VALUE, got \"" << parameter << "\"\n";
            return false;
        }
        // The two text keys are taken before the number parsing, which would refuse them. A key
        // given twice keeps its last value.
        if (key == "filter" || key == "time") {
            (key == "filter" ? place.filter : place.time) = value;
            continue;
        }
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        // The limit also tells known keys from unknown ones, which get -1 and are refused.
        // "lat=91" fails because 91 is over 90, "lat_span=0" because a span must be positive, and
        // "lon=12x" because strtod stops before the x. strtod also accepts "nan" and "inf";
        // isfinite is needed since a NaN would pass the comparison with the limit.
        const double limit = key == "lat" ? 90 : key == "lon" ? 180 : key == "lat_span" ? 180 : key == "lon_span" ? 360 : -1;
        const bool span = key == "lat_span" || key == "lon_span";
        if (limit < 0 || end != value.c_str() + value.size() || !std::isfinite(number) || std::fabs(number) > limit ||
            (span && number <= 0)) {
            err << "varnello: map: \"" << parameter << "\" is not a place on the map\n";
            return false;
        }
        (key == "lat" ? place.lat : key == "lon" ? place.lon : key == "lat_span" ? place.latSpan : place.lonSpan) = number;
    }
    // Tested after the loop, so it judges the last time given, or the default "all".
    if (place.time != "today" && place.time != "week" && place.time != "month" && place.time != "all") {
        err << "varnello: map: time is today, week, month or all\n";
        return false;
    }
    return true;
}

void printMapMarker(std::ostream& out, const PeravoMapMarker& m) {
    out << "  marker " << m.markerId().value_or("-") << " at " << mapCommandCoordinate(m.coordinate()) << ": "
        << m.title().value_or("(no title)") << " - " << m.subtitle().value_or("(no artist)") << (m.isExact() ? " (exact)" : "")
        << (m.audioPreviewUrlStr() ? " (preview)" : "") << '\n';
}

int runWorldMap(const VQMapCommand::Options& options, const MapCommandPlace& place, VQCommandIO& io) {
    // A drawn map shows the pins' art, which the launched application's image downloads bring.
    VQHeadlessApplication application;
    // A failed launch is reported but does not stop the command; the markers can still be looked
    // up and printed. Without a PNG the application is not launched at all.
    if (!options.png.empty())
        if (auto launched = application.launch(); !launched) io.err << "varnello: map: " << launched.error().description << '\n';
    auto host = std::make_shared<MapCommandHost>();
    host->liveId = options.type;
    std::stringstream names(place.filter);
    // Splits at commas: "a,b" gives two names, and "a,,b" gives an empty one in the middle. With
    // no filter given, the single name is "all".
    for (std::string name; std::getline(names, name, ',');) host->filters.push_back(name);
    auto map = std::make_shared<platform::MapView>(platform::Rect{0, 0, VQMapCommand::kMapWidth, VQMapCommand::kMapHeight});
    // A full region goes to both the host and the map, so the two agree from the start. With only
    // lat and lon, the point becomes the host's user location and the map is just centred on it,
    // while the host's own region stays zero.
    if (place.lat && place.lon && place.latSpan && place.lonSpan) {
        host->screenRegion = {{*place.lat, *place.lon}, {*place.latSpan, *place.lonSpan}};
        map->setRegion(host->screenRegion, false);
    } else if (place.lat && place.lon) {
        host->userLocation = platform::LocationCoordinate2D{*place.lat, *place.lon};
        map->setCenterCoordinate(*host->userLocation, false);
    }
    auto live = std::make_shared<VQUMapLiveMarkers>(map, host);
    // The delegate is set before the request starts, so it is in place when the answer changes the
    // map.
    map->setDelegate(live);
    live->startApiHit();
    // No grabber after startApiHit means that no request went out, so there is nothing to wait
    // for.
    if (!live->grabber()) {
        io.err << "varnello: map: the request could not be made\n";
        return VQMapCommand::Failure;
    }
    const std::string url = live->grabber()->urlStr();
    // Prints the request from "/v2/" on, which leaves out the server's name. A URL without that
    // part is printed whole.
    const auto path = url.find("/v2/");
    io.out << "request " << (path == std::string::npos ? url : url.substr(path)) << '\n';
    if (!io.wait([&] { return live->mapLookupState() == VQUMapLookupStateIdle; }, VQMapCommand::kAnswerWait)) {
        io.err << "varnello: map: no answer within " << VQMapCommand::kAnswerWait << " s\n";
        return VQMapCommand::Failure;
    }
    // Asked only after the wait, since the idle state says that the lookup has ended but not how.
    if (live->lastAnswerFailed()) {
        io.err << "varnello: map: the request failed\n";
        return VQMapCommand::Failure;
    }
    std::vector<std::shared_ptr<PeravoMapMarker>> shown;
    // The map may hold other kinds of annotation; the cast keeps only the music markers.
    for (const auto& annotation : map->annotations())
        if (auto marker = std::dynamic_pointer_cast<PeravoMapMarker>(annotation)) shown.push_back(marker);
    io.out << "markers added " << shown.size() << ", kept 0, removed 0\n";
    for (const auto& marker : shown) printMapMarker(io.out, *marker);
    // Read back from the map rather than from the parameters, because the region may have changed
    // since it was set.
    const platform::CoordinateRegion r = map->region();
    io.out << "region " << mapCommandCoordinate(r.center) << " span "
           << mapCommandCoordinate({r.span.latitudeDelta, r.span.longitudeDelta}) << '\n';
    if (!options.png.empty()) {
        // The pins' art arrives in the background; the map is drawn once it is in (or 10 s passed).
        io.wait(
            [&] {
                // One marker still showing its placeholder keeps the wait going. A marker without
                // an image URL or without a view does not hold it up. The wait's result is not
                // used, so after the time limit the map is drawn with the placeholders that
                // remain.
                for (const auto& m : shown)
                    if (auto view = map->viewForAnnotation(m); m->imageUrlStr() && view && view->image() == m->placeholderImage())
                        return false;
                return true;
            },
            10);
        if (auto written = platform::ViewRenderer::renderToPNG(*map, options.png, 2); !written) {
            io.err << "varnello: map: " << written.error().description << '\n';
            return VQMapCommand::Failure;
        }
    }
    // A map without markers counts as nothing found even when its picture was written.
    return shown.empty() ? VQMapCommand::NothingFound : VQMapCommand::Shown;
}

int runUserMap(const MapCommandPlace& place, VQCommandIO& io) {
    // The whole world, used unless all four numbers are given.
    platform::CoordinateRegion region{{0, 0}, {180, 360}};
    if (place.lat && place.lon && place.latSpan && place.lonSpan) {
        platform::MapView map(platform::Rect{0, 0, VQMapCommand::kMapWidth, VQMapCommand::kMapHeight});
        // The view exists only for this call: it turns the given region into the one that a map of
        // the command's size would show. That adjusted region is then used for the request, the
        // cluster radius and the closing message.
        region = map.regionThatFits({{*place.lat, *place.lon}, {*place.latSpan, *place.lonSpan}});
    }
    using Source = VQDAsyncUserLocalMapDataSource;
    platform::Dictionary request{{Source::kCenterKey, Source::valueWithCoordinate(region.center)},
                                 {Source::kSpanKey, Source::valueWithSpan(region.span)}};
    // Taken once, so the start and end dates are measured from the same moment.
    const platform::Date now = platform::Date::now();
    // "today" begins at the calendar's start of day, while "week" and "month" count back a fixed 7
    // and 30 days: a week is 7 * 86400 = 604800 seconds. With "all", neither date key is set.
    if (place.time == "today") request[Source::kStartDateKey] = platform::Calendar().startOfDay(now);
    if (place.time == "week") request[Source::kStartDateKey] = platform::Date(now.timeIntervalSinceReferenceDate() - 7 * 86400.0);
    if (place.time == "month")
        request[Source::kStartDateKey] = platform::Date(now.timeIntervalSinceReferenceDate() - 30 * 86400.0);
    if (place.time != "all") request[Source::kEndDateKey] = now;

    auto source = std::make_shared<Source>();
    bool done = false;
    std::optional<platform::Error> failure;
    // The order of the three tests matters: the wait runs only if the request was accepted, and
    // failure is read only once the callback has set it.
    if (!source->requestMapDataWithRequestObject(request,
                                                 [&](bool, std::optional<platform::Error> error) {
                                                     failure = error;
                                                     done = true;
                                                 }) ||
        !io.wait([&] { return done; }, VQMapCommand::kAnswerWait) || failure) {
        io.err << "varnello: map: the user's map could not be read\n";
        return VQMapCommand::Failure;
    }
    const auto markers = source->mapData().value_or(std::vector<std::shared_ptr<PeravoMapMarker>>{});
    io.out << "markers " << markers.size() << '\n';
    for (const auto& marker : markers) printMapMarker(io.out, *marker);
    // A fifth of the shorter side of the region, in degrees. For the whole world that is 0.2 * 180
    // = 36.
    const double radius = 0.2 * std::min(region.span.latitudeDelta, region.span.longitudeDelta);
    const auto clusters = VQAMapMarkerClusteringAlgorithm::clusterAnnotations(
        VQAMapMarkerClusteringAlgorithm::Annotations(markers.begin(), markers.end()), radius);
    io.out << "clusters " << clusters.size() << " (radius " << radius << " degrees)\n";
    for (const auto& cluster : clusters)
        io.out << "  cluster of " << cluster->mapAnnotations().size() << " at " << mapCommandCoordinate(cluster->centroid())
               << '\n';
    if (markers.empty()) {
        // The default region spans 180 degrees of latitude, so a smaller span can only come from
        // the parameters. The message then names just the limits that were in force.
        const bool dated = place.time != "all", regional = region.span.latitudeDelta < 180;
        io.err << "varnello: map: no search in the history has a place"
               << (dated && regional ? " in this time and region"
                   : dated           ? " in this time"
                   : regional        ? " in this region"
                                     : "")
               << " (a search gets one where the location was known when it was made)\n";
    }
    return markers.empty() ? VQMapCommand::NothingFound : VQMapCommand::Shown;
}

} // namespace

int VQMapCommand::run(const Options& options, VQCommandIO& io) {
    MapCommandPlace place;
    // Comes before the choice of kind, so a bad parameter fails even the lists, which use none.
    if (!readMapCommandParameters(options.parameters, place, io.err)) return Failure;
    // Pins fetch their art through the application's image cache, as in the launched application.
    VQDMapHooks::install({[] { return VQSession::sharedInstance()->imageCache(); }});
    if (options.kind == "world") return runWorldMap(options, place, io);
    if (options.kind == "mine") return runUserMap(place, io);
    if (options.kind == "places") {
        auto places = VQDMapPlaces::sharedVQDMapPlaces();
        io.out << "built in\n";
        // Asks for the list anew on each call, so the second call prints what the refresh left
        // there.
        auto print = [&] {
            for (const auto& p : places->mapPlaces())
                io.out << "  " << p->key() << ": " << p->localizedName() << ", " << p->localizedCountry() << " ("
                       << VQDMapPlace::stringFromType(p->type()) << ") centre " << mapCommandCoordinate(p->region().center)
                       << " span " << mapCommandCoordinate({p->region().span.latitudeDelta, p->region().span.longitudeDelta})
                       << '\n';
        };
        print();
        places->refreshPlaces();
        // The result is not tested: when the time is up, the list is printed as it then stands,
        // and the exit code depends only on whether it is empty.
        io.wait([&] { return !places->isFetching(); }, kAnswerWait);
        io.out << "after the server's list\n";
        print();
        return places->mapPlaces().empty() ? NothingFound : Shown;
    }
    // Goes through the same steps as the places: print, refresh, wait, print again.
    if (options.kind == "filters") {
        auto filters = VQDMapFilters::sharedVQDMapFilters();
        io.out << "built in\n";
        auto print = [&] {
            for (const auto& f : filters->mapFilters())
                io.out << "  " << f->name() << ": " << f->localizedName()
                       << (f->imageURLString() ? " " + *f->imageURLString() : "") << '\n';
        };
        print();
        filters->refreshFilters();
        io.wait([&] { return !filters->isFetching(); }, kAnswerWait);
        io.out << "after the server's list\n";
        print();
        return filters->mapFilters().empty() ? NothingFound : Shown;
    }
    io.err << "varnello: map: world, mine, places or filters\n";
    return Failure;
}
