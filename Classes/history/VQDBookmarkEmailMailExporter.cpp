/*
 * Builds one HTML message from the stored favourites and presents it in the mail composer.
 * emailAllBookmarks puts up an alert with a cancel button and queues doEmailAllBookmarks, which
 * fetches the records, renders them through bookmarksHTML and opens the composer. The two steps
 * share alertView_: while it is set a build is pending, and clearing it from the cancel button
 * stops the build short of the composer. An export that ends reports to the delegate through
 * finish.
 */
#include "Classes/history/VQDBookmarkEmailMailExporter.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDBook.h"
#include "Classes/Model/VQDBookContent.h"
#include "Classes/Model/VQDPeravoData.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/ui/VQUIAlertView.h"
#include "Classes/ui/VQULocalizedString.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/RunLoop.h"

namespace {

std::string mailExportText(const std::string& key) { return VQULocalizedString::localizedStringForKey(key); }

// Only web links go into the message: a stored value of another scheme could run in a reader.
std::optional<std::string> mailExportWebLink(const std::optional<std::string>& link) {
    if (!link) return std::nullopt;
    const std::string lower = [&] {
        std::string text = link->substr(0, 8);
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }();
    if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) return std::nullopt;
    return *link;
}

// The link is escaped because a quote or ampersand in it would break the attribute. The label goes
// in as it is, so it must be plain markup-free text. Without a link the cell stays, empty, to keep
// the columns aligned.
std::string mailExportCell(const std::optional<std::string>& link, const char* label) {
    if (!link) return "<td></td>";
    return "<td valign=\"center\" nowrap=\"nowrap\"><a href=\"" + escapedXML(*link) + "\">" + label + "</a></td>";
}

// A null item counts as type 0 with no description, which gives a two-cell row with empty text.
std::string mailExportRow(const PeravoItem* item) {
    const auto pageLink = mailExportWebLink(VQDPeravoData::getPeravoUrlForItem(item));
    const auto description = item ? item->HTMLEncodedLocalizedStringRepresentation() : std::nullopt;
    const std::string text = "<td valign=\"center\">" + (description ? escapedXML(*description) : std::string()) + "</td>";
    const long type = item ? static_cast<long>(item->itemType()) : 0;
    // Types 1 and 3 have three cells, the first for the store link and left empty when there is no
    // web link. A table holds one type, so its rows agree in their number of cells.
    if (type == 1 || type == 3) {
        std::optional<std::string> store;
        if (const auto* track = dynamic_cast<const PeravoTrack*>(item)) store = track->itmsUrl();
        if (const auto* album = dynamic_cast<const PeravoAlbum*>(item)) store = album->itmsUrl();
        store = mailExportWebLink(store);
        if (store) return "<tr>" + mailExportCell(store, "[iTunes]") + mailExportCell(pageLink, "[View]") + text + "</tr>";
        return "<tr><td></td>" + mailExportCell(pageLink, "[View]") + text + "</tr>";
    }
    return "<tr>" + mailExportCell(pageLink, "[View]") + text + "</tr>";
}

} // namespace

// The exporter must be owned by a shared_ptr, as here: with any other ownership weak_from_this is
// empty and the queued build does nothing.
std::shared_ptr<VQDBookmarkEmailMailExporter>
VQDBookmarkEmailMailExporter::initWithNavigationController(platform::ViewControllerPtr navController) {
    return std::make_shared<VQDBookmarkEmailMailExporter>(std::move(navController));
}

VQDBookmarkEmailMailExporter::VQDBookmarkEmailMailExporter(platform::ViewControllerPtr navController)
    : navController_(std::move(navController)) {}

void VQDBookmarkEmailMailExporter::showFailureAlert() {
    VQUIAlertView::initWithTitle(mailExportText("historyBookmarksMailFailureAlertTitle"),
                                 mailExportText("historyBookmarksMailFailureAlertMessage"), {},
                                 mailExportText("generalOKButtonTitleStringKey"), {})
        ->show();
}

void VQDBookmarkEmailMailExporter::finish() {
    if (auto delegate = delegate_.lock()) delegate->bookmarkEmailMailExporterDidFinish(*this);
}

void VQDBookmarkEmailMailExporter::emailAllBookmarks() {
    if (!platform::MailComposeViewController::canSendMail()) {
        showFailureAlert();
        finish(); // an owner waiting for the end can start another export later
        return;
    }
    // This call is dropped without telling the delegate, which hears only of the export already
    // under way.
    if (alertView_) return; // one export at a time
    alertView_ = VQUIAlertView::initWithTitle(mailExportText("historyBookmarksMailBuildingAlertTitle"), "", weak_from_this(),
                                              mailExportText("generalCancelButtonTitleStringKey"), {});
    alertView_->show();
    // The queued work holds no ownership: if the owner lets go of the exporter before that turn,
    // no build happens and no finish is reported.
    std::weak_ptr<VQDBookmarkEmailMailExporter> weak = weak_from_this();
    // On a later turn, so the alert is on screen before the work starts.
    platform::RunLoop::main().perform([weak] {
        if (auto self = weak.lock()) self->doEmailAllBookmarks();
    });
}

// Compares each bookmark only with the one before, so the list must arrive sorted by type. An
// empty list gives just the opening text and no table.
std::string VQDBookmarkEmailMailExporter::bookmarksHTML(const std::vector<std::shared_ptr<VQDBookContent>>& bookmarks) {
    std::string body = mailExportText("historyBookmarksMailBodyStart") + "<br/>";
    std::optional<std::int32_t> groupType;
    bool open = false;
    for (const auto& bookmark : bookmarks) {
        const std::int32_t type = bookmark->itemTypeValue();
        // Type 0 starts a new table for each bookmark: types 1, 1, 3, 0, 0 give four tables, the
        // first with two rows.
        if (!groupType || *groupType != type || type == 0) {
            if (open) body += "</table>";
            body += "<br/>" + escapedXML(bookmark->bookmarksSectionName()) + ":<br/><table border=\"0\">";
            open = true;
            groupType = type;
        }
        auto item = std::dynamic_pointer_cast<PeravoItem>(bookmark->blobItem());
        body += mailExportRow(item.get());
    }
    if (open) body += "</table>";
    return body;
}

void VQDBookmarkEmailMailExporter::doEmailAllBookmarks() {
    auto bookStack = VQDBook::standardStack();
    std::vector<std::shared_ptr<VQDBookContent>> bookmarks;
    std::string body;
    if (bookStack->setUpModel()) {
        auto context = bookStack->modelMOC();
        // Waits for the block to end, which is what lets it fill the locals captured by reference.
        context->performAndWait([&] {
            platform::FetchRequest request(VQDBookContent::entityName());
            // The first key brings bookmarks of a kind together, as the grouping in bookmarksHTML
            // needs; the second orders them within the kind.
            request.sortDescriptors = {{"itemTypeDisplayOrder", true}, {"syncID", false}};
            if (auto found = context->executeFetchRequest(request))
                for (const auto& object : *found)
                    if (auto content = std::dynamic_pointer_cast<VQDBookContent>(object)) bookmarks.push_back(content);
            body = bookmarksHTML(bookmarks);
        });
    } else {
        // When the store cannot be set up the export goes on, with a message that holds only the
        // opening text.
        body = bookmarksHTML({});
    }
    // Logged ahead of the cancel check, so a cancelled export is counted too, with the number of
    // bookmarks fetched.
    LOG_GAEvent_UiEvent::logPageName(
        platform::Value(""), platform::Value("historyEmailFavorites"), platform::Value("tap"), platform::Value("none"), {}, {},
        {}, {}, {}, {}, {}, {}, {}, {}, {},
        platform::Value(platform::Dictionary{{"numberOfResults", platform::Value(static_cast<std::int64_t>(bookmarks.size()))}}));
    if (!alertView_) { // cancelled while building
        finish();
        return;
    }
    alertView_->dismissWithClickedButtonIndex(0, true);
    alertView_.reset();
    // Mail is checked again because the build ran on a later turn than the first check. The
    // composer also needs a controller to present it.
    if (!platform::MailComposeViewController::canSendMail() || !navController_) {
        showFailureAlert();
        finish();
        return;
    }
    auto composer = std::make_shared<platform::MailComposeViewController>();
    composer->setMailComposeDelegate(weak_from_this());
    composer->setSubject(mailExportText("historyBookmarksMailSubject"));
    composer->setMessageBody(body, true);
    composer->setModalPresentationStyle(platform::ModalPresentationStyle::FormSheet);
    navController_->presentViewController(composer, true);
}

void VQDBookmarkEmailMailExporter::mailComposeControllerDidFinishWithResult(platform::MailComposeViewController&,
                                                                            platform::MailComposeResult,
                                                                            const std::optional<platform::Error>&) {
    // The result and error are not looked at: sent, saved, cancelled and failed messages all close
    // the composer and end the export alike.
    if (navController_) navController_->dismissViewControllerAnimated(true);
    finish();
}

void VQDBookmarkEmailMailExporter::alertViewClickedButtonAtIndex(platform::AlertView& alert, long) {
    // Clearing alertView_ is the cancel signal. The delegate is not told here, since the queued
    // build still runs, finds the alert gone and calls finish itself; a second call here would
    // report the export twice.
    if (alertView_ && &alert == alertView_.get()) {
        alertView_->dismissWithClickedButtonIndex(0, true);
        alertView_.reset();
    }
}
