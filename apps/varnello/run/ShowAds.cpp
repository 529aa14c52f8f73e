/*
 * Launches the application headless, reads one zone's ad switch and, when it is on, puts one
 * banner or tile on a screen made for it while printing what the ad source does. One function
 * drives it all: callbacks print or set flags, and the waits in HeadlessDrawing::runUntil read
 * those flags. A banner's source comes from the screen itself; a tile's is made beside the screen,
 * which gets the finished view before it loads. Delegate and observer must be attached before the
 * push, which sets a banner's request going. The exit code parts an ad shown, none shown and a run
 * that could not be completed.
 */
#include "apps/varnello/run/ShowAds.h"

#include "Classes/ads/AdvertisementManager.h"
#include "Classes/ads/VQLAdSource.h"
#include "Classes/app/PRVAppSession.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/ui/VQBaseVC.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUScreenCatalogue.h"
#include "apps/varnello/run/HeadlessDrawing.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

#include <iostream>

namespace {

// A screen that opts into ads for the zone: a banner slid in at its top as every older screen
// does, or a tile placed at the top of its content. Dark as the application's screens, with a
// caption saying which zone's ad it shows.
class AdsPreviewScreen : public VQBaseVC {
public:
    AdsPreviewScreen(std::string zone, VQUAdHost::Targets targets, bool tile)
        : zone_(std::move(zone)), targets_(std::move(targets)), tile_(tile) {}
    // False for a tile, whose source runShowAds makes itself; only a banner run takes its source
    // from the screen.
    bool adEnabled() const override { return !tile_; }
    std::optional<std::string> adZone() const override { return zone_; }
    VQUAdHost::Targets adTargets() const override { return targets_; }
    bool reserveSpaceForTabBar() const override { return false; }
    // Set after construction but before the view loads, since viewDidLoad reads it once. It stays
    // null for a banner, and the screen then holds the caption alone.
    std::shared_ptr<VQLAdView> tileView;
    void viewDidLoad() override {
        VQBaseVC::viewDidLoad();
        view()->setBackgroundColor(VQUIAppearanceFactory::defaultVCBackgroundColor());
        const platform::Rect bounds = contentView()->bounds();
        auto caption = std::make_shared<platform::Label>();
        caption->setNumberOfLines(0);
        caption->setTextAlignment(platform::TextAlignment::Center);
        caption->setFont(platform::Font::systemFontOfSize(15));
        caption->setTextColor(platform::Color::grayColor());
        caption->setText("The ad of the zone \"" + zone_ + "\", as a screen of the zone shows it");
        // A 60-high box around the middle with margins of 24: content of 320 by 480 gives x 24, y
        // 240 - 30 = 210 and width 272.
        caption->setFrame({24, std::floor(bounds.height() / 2) - 30, bounds.width() - 48, 60});
        caption->setAutoresizingMask(platform::AutoresizingFlexibleTopMargin | platform::AutoresizingFlexibleBottomMargin |
                                     platform::AutoresizingFlexibleWidth);
        contentView()->addSubview(caption);
        if (!tileView) return;
        platform::Rect frame = tileView->frame();
        // Centred across and flush with the top. The floor keeps the origin whole: a 300-wide tile
        // in 375 gives 37.5, so x is 37.
        frame.origin = {std::floor((contentView()->bounds().width() - frame.width()) / 2), 0};
        tileView->setFrame(frame);
        contentView()->addSubview(tileView);
    }

private:
    std::string zone_;
    VQUAdHost::Targets targets_;
    bool tile_;
};

// Tells what the ad source reports, as it happens.
class AdsCommandListener : public VQLAdSourceDelegate {
public:
    explicit AdsCommandListener(VQCommandIO& io) : io_(io) {}
    // Both are latches that the wait in runShowAds polls. Neither is cleared, so an error after a
    // shown ad leaves both true, and the exit code then goes by `shown`.
    bool shown = false, failed = false;
    void adSourceNeedsNavigationDisabled(VQLAdSource&) override { io_.out << "message: navigation disabled\n"; }
    void adSourceNavigationCanBeReenabled(VQLAdSource&) override { io_.out << "message: navigation enabled\n"; }
    void adSourceWillChangeAdForType(VQLAdSource&, std::size_t type) override {
        io_.out << "message: will change ad (" << VQLAdSpec::stringForType(type) << ")\n";
    }
    void adSourceDidChangeAdForType(VQLAdSource&, std::size_t type) override {
        shown = true;
        io_.out << "message: did change ad (" << VQLAdSpec::stringForType(type) << ")\n";
    }
    void adSourceDidErrorForType(VQLAdSource&, std::size_t type) override {
        failed = true;
        io_.out << "message: error (" << VQLAdSpec::stringForType(type) << ")\n";
    }
    void adSourceAdViewDidResize(VQLAdSource&) override { io_.out << "message: ad resized\n"; }

private:
    VQCommandIO& io_;
};

// Gives the raw text of the first parameter with this name, without percent-decoding, or an empty
// string when there is none. For "source=a&ad_id=7" and "ad_id", the pass at 0 fails, the next
// starts at 9, and the value is the one character from 15 up to the end at 16.
std::string adsCommandParameter(const std::string& query, const std::string& name) {
    const std::string key = name + "=";
    for (std::size_t at = 0; at < query.size();) {
        std::size_t end = query.find('&', at);
        if (end == std::string::npos) end = query.size();
        // Compared only at the start of a parameter, so "ad_id=" is not found inside "bad_id=". A
        // name without '&' cannot match past `end`, which keeps the length subtraction from
        // wrapping.
        if (query.compare(at, key.size(), key) == 0) return query.substr(at + key.size(), end - at - key.size());
        at = end + 1;
    }
    return "";
}

} // namespace

int runShowAds(const ProgramRequest::Ads& request, VQCommandIO& io) {
    // Malformed targets are turned down before the launch, so a typing error costs no start of the
    // application.
    auto targets = VQUScreenCatalogue::parseParameters(request.parameters);
    if (!targets) {
        io.err << "varnello: ad targets are KEY=VALUE\n";
        return 2;
    }
    HeadlessDrawing drawing;
    // Flag and observer exist before the launch, so a refresh posted during it is not missed. The
    // observer is declared after the flag it writes and is therefore destroyed first.
    bool refreshed = false;
    auto& center = platform::NotificationCenter::defaultCenter();
    platform::ScopedObserver observer(center,
                                      center.addObserver(kPRVAppSessionRefreshedNotification, nullptr,
                                                         [&refreshed](const platform::Notification&) { refreshed = true; }));
    if (auto launched = drawing.launch(); !launched) {
        io.err << "varnello: " << launched.error().description << '\n';
        return 2;
    }
    // The switches of this run's session document, when it comes; else the stored ones.
    if (!drawing.runUntil([&] { return refreshed; }, 5)) io.err << "varnello: no session document; stored ad switches used\n";
    const bool enabled = AdvertisementManager::sharedManager()->adsAreEnabledForZone(request.zone);
    io.out << "switch: zone \"" << request.zone << "\" " << (enabled ? "on" : "off") << '\n';
    // A switched-off zone ends here with 1, before a screen or an ad source is made.
    if (!enabled) return 1;

    // Any type other than "tile" is handled as a banner.
    const bool tile = request.type == "tile";
    VQLAdSource::Targets pairs;
    for (const auto& [key, value] : *targets) pairs.emplace_back(key, platform::Value(value));
    // The screen gets a copy of the pairs, because the tile branch still moves them into its own
    // source.
    auto screen = std::make_shared<AdsPreviewScreen>(request.zone, pairs, tile);
    auto listener = std::make_shared<AdsCommandListener>(io);
    std::shared_ptr<VQLAdSource> source;
    if (tile) {
        source = VQLAdSource::initWithOwningViewController(screen);
        source->setZone(request.zone);
        source->setTargets(std::move(pairs));
        source->setUp();
    } else {
        (void)screen->setUp(); // the navigation's own set-up then finds it done
        // The screen's source exists only after its setUp. The cast gives null both for no source
        // and for one of another class, and either ends the run with 1.
        source = std::dynamic_pointer_cast<VQLAdSource>(screen->adSource());
        if (!source) return 1;
    }
    source->setDelegate(listener);
    const std::size_t type = tile ? VQLAdSpec::Tile : VQLAdSpec::Banner;
    // Two flags, because fetchOK alone cannot tell a fetch still under way from a failed one: both
    // are false while it runs, and a failure sets only fetchEnded.
    bool fetchEnded = false, fetchOK = false;
    // The three callbacks report the fetch's address, its end and each attempt's log. The last
    // holds the source weakly: the source keeps this observer, so a strong pointer would make a
    // cycle that never frees it.
    source->setObserver({[&io](const std::string& url) { io.out << "fetch: " << url << '\n'; },
                         [&](bool ok) {
                             fetchEnded = true;
                             fetchOK = ok;
                             if (!ok) io.out << "fetch: failed\n";
                         },
                         [&io, weak = std::weak_ptr<VQLAdSource>(source), type](const std::string& url) {
                             // With no '?' in the address, find gives npos, npos + 1 wraps to 0,
                             // and the whole address is searched.
                             const std::string query = url.substr(url.find('?') + 1);
                             auto self = weak.lock();
                             auto agent = self ? self->typeSources()[type]->sourceAgent() : nullptr;
                             io.out << "attempt: agent=" << (agent ? agent->className() : "none")
                                    << " source=" << adsCommandParameter(query, "source")
                                    << " ad_id=" << adsCommandParameter(query, "ad_id")
                                    << " type=" << adsCommandParameter(query, "type")
                                    << " outcome=" << adsCommandParameter(query, "action") << '\n'
                                    << "log: " << url << '\n';
                         }});
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    if (!navigation) {
        io.err << "varnello: the application has no navigation\n";
        return 2;
    }
    // Asked for before the push, since the screen places the tile while its view loads.
    if (tile) screen->tileView = source->adViewForType(type, {300, 250});
    // The launch's own screens (the migration's) go first.
    (void)drawing.runUntil([&] { return !navigation->presentedViewController(); }, 5);
    navigation->setNavigationBarHidden(true, false);
    navigation->pushViewController(screen, false); // a banner is asked for as the screen appears
    // The entry for this type must exist before the next wait, whose predicate dereferences it.
    if (!drawing.runUntil([&] { return source->typeSources()[type] != nullptr; }, 5)) {
        io.err << "varnello: the screen asked for no ad\n";
        return 2;
    }
    auto typeSource = source->typeSources()[type];
    // The wait ends on an ad, on an error, or when the fetch is over, the list is used up and no
    // agent is still at work. Without the third case, a list that yields neither message would
    // hold the run until the time limit.
    const bool done = drawing.runUntil(
        [&] {
            return listener->shown || listener->failed ||
                   (fetchEnded && typeSource->adListExhausted() && !typeSource->sourceAgent());
        },
        HeadlessDrawing::kDefaultTimeLimit);
    // Only the timeout needs a line here, as the observer has already printed a failed fetch.
    if (!fetchOK || !done) {
        if (!done) io.err << "varnello: no ad within " << HeadlessDrawing::kDefaultTimeLimit << " s\n";
        return 2;
    }
    // The picture is drawn even when no ad came; the exit code tells the two apart. A view not in
    // a window after the wait does not stop the drawing either.
    if (!request.png.empty()) {
        (void)drawing.runUntil([&] { return screen->isViewLoaded() && screen->view()->window(); }, 5);
        HeadlessDrawing::Output output;
        output.png = request.png;
        output.text = false;
        if (auto drawn = drawing.draw(output, io.out); !drawn) {
            io.err << "varnello: " << drawn.error().description << '\n';
            return 2;
        }
    }
    return listener->shown ? 0 : 1;
}
