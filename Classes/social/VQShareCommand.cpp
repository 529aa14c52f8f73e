/*
 * Runs one share from the command line, or lists the rows a sheet would show when no target is
 * given. run checks the arguments, launches the headless application, fetches the texts, posts
 * them and prints a report, waiting through io.wait wherever an answer comes by callback. The
 * program also plays the user: it confirms posts and sends the composers that come up. The exit
 * code is 0 for success, 1 for a share that failed or got no answer, and 2 for bad arguments, a
 * failed launch or texts that could not be fetched.
 */
#include "Classes/social/VQShareCommand.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/account/VQSocialFacebookManager.h"
#include "Classes/account/VQSocialNetworkError.h"
#include "Classes/account/VQSocialTwitterManager.h"
#include "Classes/app/VQHeadlessApplication.h"
#include "Classes/cards/VQFChart.h"
#include "Classes/social/ShareItem.h"
#include "Classes/social/VQSocialEmailManager.h"
#include "Classes/social/VQSocialShareManager.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/net/URLError.h"
#include "platform/system/DesktopOpener.h"
#include "platform/system/FacebookKit.h"
#include "platform/system/SnapchatKit.h"
#include "platform/system/URLHandlers.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/MessageComposer.h"
#include "platform/ui/Pasteboard.h"

#include <fstream>
#include <iomanip>
#include <map>

namespace {

// Only the id is known here; the other attributes stay empty. "site" and "text" give null, as run
// carries them in the share's siteID and shareObject instead.
std::shared_ptr<PeravoItem> shareCommandItem(const VQShareCommand::Options& options) {
    if (options.kind == "track")
        return PeravoTrack::initWithTrackId(options.id, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                            std::nullopt);
    if (options.kind == "artist") return PeravoArtist::initWithId(options.id, std::nullopt, std::nullopt, std::nullopt);
    if (options.kind == "album")
        return PeravoAlbum::initWithId(options.id, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    if (options.kind == "station") return PeravoWebSite::initWithStationID(options.id);
    if (options.kind == "chart") return VQFChart::initWithAttributes({{"type", platform::Value(options.id)}});
    return nullptr;
}

// The targets by the names the command takes.
const std::map<std::string, ShareItem::ShareSheetRow>& targetRows() {
    static const std::map<std::string, ShareItem::ShareSheetRow> kRows = {
        {"sms", ShareItem::ShareSheetRow::messages},          {"email", ShareItem::ShareSheetRow::email},
        {"facebook", ShareItem::ShareSheetRow::facebook},     {"twitter", ShareItem::ShareSheetRow::twitter},
        {"messenger", ShareItem::ShareSheetRow::fbMessenger}, {"snapchat", ShareItem::ShareSheetRow::snapchat},
        {"whatsapp", ShareItem::ShareSheetRow::whatsApp},     {"line", ShareItem::ShareSheetRow::line},
        {"copylink", ShareItem::ShareSheetRow::copyLink},     {"more", ShareItem::ShareSheetRow::moreApps},
    };
    return kRows;
}

// Null means an unknown name or a row without a target. "more" is such a row, which is why run
// tests for it first.
std::shared_ptr<VQSocialNetwork> shareCommandTarget(const std::string& name) {
    auto found = targetRows().find(name);
    return found == targetRows().end() ? nullptr : ShareItem::itemForRow(found->second)->networkInstance;
}

// The name `--target` takes for a row of the sheet.
std::string targetName(ShareItem::ShareSheetRow row) {
    for (const auto& [name, listed] : targetRows())
        if (listed == row) return name;
    return "";
}

// The messaging apps and services this desktop stands in for: their schemes open, and the
// program answers for the user.
void standInForTheUser() {
    // Schemes are registered by bare name, without the "://" that the targets carry, and Messenger
    // has two of them.
    for (const char* scheme : {"whatsapp", "line", "fb-messenger", "fb-messenger-api", "snapchat"})
        platform::URLHandlers::registerScheme(scheme);
    platform::FacebookKit::shared().setShareResponder([](const std::optional<std::string>&) { return true; });
    platform::SnapchatKit::shared().setResponder(
        [](const platform::SnapchatKit::Content&) { return platform::SnapchatKit::Answer::Sent; });
}

// What the target did with the post: most targets are the in-process stand-ins of the phone's
// apps and composers, so the post went no further than this program.
const char* deliveryOf(int type) {
    // The type picks only the wording. LINE and WhatsApp have no case of their own and take the
    // default, which speaks of a messaging app.
    switch (type) {
    case VQSocialNetworkTypeFacebook: return "handed to the in-process stand-in of the social app";
    case VQSocialNetworkTypeTwitter: return "posted to the social network's service";
    case VQSocialNetworkTypeEmail: return "sent by the in-process mail composer to the outbox folder";
    case VQSocialNetworkTypeSMS: return "sent by the in-process message composer to the outbox folder";
    case VQSocialNetworkTypeCopyURL: return "copied to the in-process pasteboard";
    case VQSocialNetworkTypeSnapchat: return "handed to the in-process stand-in of the photo app";
    default: return "opened in the in-process stand-in of the messaging app";
    }
}

// Why a target failed, in words.
std::string failureReason(const platform::Error& error) {
    // A code of this domain that is not listed leaves the switch and gets the general text below,
    // like an error of any other domain.
    if (error.domain == VQSocialNetworkError::kDomain) switch (error.code) {
        case VQSocialNetworkError::Cancelled: return "the share was cancelled";
        case VQSocialNetworkError::NothingToShare: return "this target cannot share this kind of item";
        case VQSocialNetworkError::NotAuthorized: return "the network is not linked";
        case VQSocialNetworkError::PostFailed: return "the target did not take the post";
        case VQSocialNetworkError::AuthorizationRejected: return "the network refused the link";
        case VQSocialNetworkError::BadAnswer: return "the network's answer could not be read";
        case VQSocialNetworkError::Duplicate: return "the network already has this post";
        case VQSocialNetworkError::TooLong: return "the text is too long for the network";
        }
    const auto text = error.localizedDescription();
    // The last resort is the domain and the number, so the report never has an empty reason:
    // domain "Net" with code 7 reads "Net 7".
    return text.empty() ? error.domain + " " + std::to_string(error.code) : text;
}

// Called on every turn of the wait in run, since a composer comes up some time after the post
// begins. With none on screen it does nothing.
void sendComposersOnScreen() {
    if (auto sms = platform::MessageComposer::shownInKeyWindow()) (void)sms->send();
    if (auto mail = platform::MailComposeViewController::shownInKeyWindow()) (void)mail->send();
}

// JSON goes out as a single line. In the plain form a value that is not a string is printed as an
// integer, so a new report entry should be one or the other.
void printShareReport(const platform::Dictionary& report, bool json, VQCommandIO& io) {
    if (json) {
        auto data = platform::JSONSerialization::dataWithJSONObject(platform::Value(report));
        if (data) io.out << std::string(data->begin(), data->end()) << '\n';
        return;
    }
    for (const auto& [key, value] : report)
        io.out << key << ": " << (value.isString() ? value.string() : std::to_string(value.integerValue())) << '\n';
}

} // namespace

int VQShareCommand::run(const Options& options, VQCommandIO& io) {
    static const char* kKinds[] = {"track", "artist", "album", "station", "chart", "site", "text"};
    if (std::find(std::begin(kKinds), std::end(kKinds), options.kind) == std::end(kKinds)) {
        io.err << "varnello: share: KIND must be track, artist, album, station, chart, site or text\n";
        return 2;
    }
    // From here on a null target means either that none was named or that it was "more". Both
    // cases return before the code that uses target.
    std::shared_ptr<VQSocialNetwork> target;
    const bool more = options.target == "more";
    // Kind and target are checked before the launch, so a mistyped argument ends with code 2
    // without starting the application.
    if (options.target && !more && !(target = shareCommandTarget(*options.target))) {
        io.err << "varnello: share: unknown target " << *options.target
               << " (sms, email, facebook, twitter, messenger, snapchat, whatsapp, line, copylink, more)\n";
        return 2;
    }
    VQHeadlessApplication application;
    if (auto launched = application.launch(); !launched) {
        io.err << "varnello: " << launched.error().localizedDescription() << '\n';
        return 2;
    }
    // Must come before anything is posted, or the apps' questions would find no one to answer
    // them.
    standInForTheUser();
    auto manager = VQSocialShareManager::instance();
    auto share = std::make_shared<VQSocialShareManager::Share>();
    share->item = shareCommandItem(options);
    if (options.kind == "site") share->siteID = options.id;
    if (options.kind == "text") share->shareObject = VQSocialShareManager::localShareObjectForText(options.id);

    platform::Dictionary report;
    if (!target && !more) {
        platform::Array rows;
        // The raw values go into the JSON, such as "SMS", while the plain list prints the names
        // that the command accepts, such as "sms".
        for (const auto& row : ShareItem::rowsToDisplay(share->item)) rows.emplace_back(ShareItem::rawValue(row->shareSheetRow));
        if (options.json) {
            auto data = platform::JSONSerialization::dataWithJSONObject(platform::Value(platform::Dictionary{{"rows", rows}}));
            if (data) io.out << std::string(data->begin(), data->end()) << '\n';
        } else {
            // What the sheet shows, after the name that picks it.
            for (const auto& row : ShareItem::rowsToDisplay(share->item))
                io.out << std::left << std::setw(10) << targetName(row->shareSheetRow) << ' ' << row->titleText << '\n';
        }
        // Once the launch has succeeded, each way out of this method ends the application first.
        application.terminate();
        return 0;
    }

    // The texts, as the share manager fetches them for a target.
    std::optional<platform::Error> fetchError;
    // A flag of its own is needed because a fetch can finish without an error, which fetchError
    // alone could not tell from one still running.
    bool fetched = false;
    // The texts are fetched once, as for the email target, whichever target was named. The answer
    // replaces the share's texts, and the post below uses them.
    manager->shareObjectForNetworks(share, {VQSocialEmailManager::instance()},
                                    [&](std::optional<platform::Error> error, std::optional<VQShareObject> object) {
                                        fetchError = error;
                                        share->shareObject = std::move(object);
                                        fetched = true;
                                    });
    if (!io.wait([&] { return fetched; }, kMaximumWait) || fetchError) {
        // A 404 from the service means that the id is unknown, and the message says so. A wait
        // that ran out has no error, so the general message then ends without a reason.
        if (fetchError && fetchError->domain == platform::URLError::kDomain && fetchError->code == 404)
            io.err << "varnello: share: the service knows no " << options.kind << ' ' << options.id << '\n';
        else
            io.err << "varnello: the share texts could not be fetched"
                   << (fetchError ? ": " + fetchError->localizedDescription() : std::string()) << '\n';
        application.terminate();
        return 2;
    }
    if (more) {
        // As the user does: the share shows its sheet, whose "more" row is the system's share,
        // which here is the desktop's opener.
        if (options.kind == "site")
            manager->shareSiteID(options.id, share->shareObject, false, {});
        else
            manager->shareItem(share->item, share->shareObject, false, {});
        // Two levels: the outer one is empty until the sheet answers, the inner one is empty when
        // nothing was shared. An answer of "Desktop" fills both and counts as handed over.
        std::optional<std::optional<std::string>> picked;
        // Shows the system sheet for the share begun just above, so the two calls must keep this
        // order.
        manager->displaySystemNativeShareActivityViewController([&](std::optional<std::string> name) { picked = name; });
        const bool answered = io.wait([&] { return picked.has_value(); }, kMaximumWait);
        const bool handed = answered && picked->has_value();
        report["status"] = platform::Value(!answered ? "no answer" : handed ? "handed to the desktop" : "failed");
        if (answered && !handed)
            report["error"] =
                platform::Value(platform::DesktopOpener::openerPath()
                                    ? "the item has no link, or the desktop's opener did not start or no browser took it"
                                    : "this desktop has no opener for shares (xdg-open is not installed)");
        printShareReport(report, options.json, io);
        application.terminate();
        return handed ? 0 : 1;
    }
    // An unlinked network cannot take the post: say so rather than try.
    if (target->type() == VQSocialNetworkTypeTwitter && !VQSocialTwitterManager::instance()->isAuthorizedForShare()) {
        report["status"] = platform::Value("failed");
        report["error"] = platform::Value("the social network is not linked (varnello link twitter connect first)");
        printShareReport(report, options.json, io);
        application.terminate();
        return 1;
    }
    // Empty until the manager answers. After that an empty map means that the post went through,
    // and an entry holds a target's error.
    std::optional<VQSocialShareManager::ErrorsByType> outcome;
    manager->postShareObject(share, std::nullopt, {target}, [&](VQSocialShareManager::ErrorsByType errors) { outcome = errors; });
    // The composers show first; the user sends them.
    platform::Dictionary composer;
    // The condition does work on each turn: it notes the texts of a composer on screen, then sends
    // it, then looks for the outcome. The texts must be noted before sending, as a sent composer
    // need not be there on the next turn.
    const bool done = io.wait(
        [&] {
            if (auto sms = platform::MessageComposer::shownInKeyWindow()) composer = {{"sms_body", platform::Value(sms->body())}};
            if (auto mail = platform::MailComposeViewController::shownInKeyWindow()) {
                composer = {{"mail_subject", platform::Value(mail->subject())},
                            {"mail_body", platform::Value(mail->messageBody())}};
            }
            sendComposersOnScreen();
            return outcome.has_value();
        },
        kMaximumWait);
    // The composer's texts are reported even when the post failed or got no answer, which shows
    // how far it came.
    for (const auto& [key, value] : composer) report[key] = value;
    // The last URL asked for is the one reported.
    if (auto opened = platform::URLHandlers::requestedURLs(); !opened.empty())
        report["url_opened"] = platform::Value(opened.back());
    // The entries from here to the picture depend on the kind of target, so a report carries only
    // what its target leaves behind.
    if (target->type() == VQSocialNetworkTypeCopyURL)
        if (const auto& text = platform::Pasteboard::generalPasteboard().string()) report["pasteboard"] = platform::Value(*text);
    if (target->type() == VQSocialNetworkTypeFacebook)
        if (const auto& links = platform::FacebookKit::shared().sharedLinks(); !links.empty())
            report["facebook_link"] = platform::Value(links.back().value_or(""));
    // The picture is written to a file because the report holds text; the report gives the path,
    // and only if the stream took the bytes. The stream closes at the end of this block, before
    // the report is printed.
    if (const auto& contents = platform::SnapchatKit::shared().contents();
        target->type() == VQSocialNetworkTypeSnapchat && !contents.empty()) {
        const auto file = platform::FileLocations::temporaryDirectory() / "snapchat-photo.png";
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(contents.back().photoPNG.data()),
                  static_cast<std::streamsize>(contents.back().photoPNG.size()));
        if (out) report["picture_file"] = platform::Value(file.string());
        if (contents.back().attachmentURL) report["attachment_url"] = platform::Value(*contents.back().attachmentURL);
    }
    // The order matters: outcome may be read only when done is true, and the || stops before it
    // otherwise.
    const bool failed = !done || !outcome->empty();
    // Three results: a wait that ran out gives "no answer", an error gives "failed", and success
    // names where the post went, so a copied link reads "copied to the in-process pasteboard".
    report["status"] = platform::Value(!done ? "no answer" : failed ? "failed" : deliveryOf(target->type()));
    if (done && failed) {
        // Just one target was posted to, so the first entry is the one to report. A wait that ran
        // out has no error and adds neither field.
        report["error_code"] = platform::Value(static_cast<long long>(outcome->begin()->second.code));
        report["error"] = platform::Value(failureReason(outcome->begin()->second));
    }
    printShareReport(report, options.json, io);
    application.terminate();
    return failed ? 1 : 0;
}
