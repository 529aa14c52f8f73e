/*
 * Composes a mail message as text and, when the user sends or keeps it, writes it to a file
 * instead of handing it to a mail server. The setters fill the fields, loadView shows them in a
 * sheet whose buttons call cancel or send, and send and saveDraft both go through write with their
 * own folder and result. write builds the text with messageText, stores the file and tells the
 * delegate how it ended. The delegate is held weakly, so with none left the outcome shows only in
 * the returned result.
 */
#include "platform/ui/MailComposeViewController.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/UUID.h"
#include "platform/ui/ComposeSheetView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace platform {

namespace {

// Shared by all composers; while it is set, write refuses drafts as well as sends.
std::atomic<bool> gMailDisabled{false};

void resetMailComposerForTesting() { gMailDisabled = false; }
[[maybe_unused]] const bool kMailComposerResetRegistered = ResetRegistry::add(&resetMailComposerForTesting);

// Quoted-printable (RFC 2045): lines of at most 76 characters, soft breaks "=", CRLF kept.
std::string mailQuotedPrintable(const std::string& text) {
    std::string out, line;
    auto flush = [&](bool soft) {
        out += line;
        out += soft ? "=\r\n" : "\r\n";
        line.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            // A space or tab before a line end is encoded, so no transport strips it.
            if (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
                char hex[4];
                std::snprintf(hex, sizeof hex, "=%02X", static_cast<unsigned char>(line.back()));
                // The line "a " ends as "a=20": the "=" takes the space's place and the two digits
                // follow it.
                line.back() = hex[0];
                line += hex + 1;
            }
            flush(false);
            continue;
        }
        // Carriage returns are dropped and a newline writes CRLF, so both styles of line end give
        // the same output.
        if (c == '\r') continue;
        std::string piece;
        if ((c >= 33 && c <= 126 && c != '=') || c == ' ' || c == '\t') {
            piece = std::string(1, static_cast<char>(c));
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "=%02X", c);
            piece = hex;
        }
        // The limit is 75 because a soft break adds one more character, the "=". The piece is
        // measured whole, so an escape is never split: after 73 characters "=C3" would make 76 and
        // moves to the next line.
        if (line.size() + piece.size() > 75) flush(true);
        line += piece;
    }
    if (!line.empty()) out += line;
    return out;
}

// A header value in RFC 2047 form when it is not plain ASCII.
std::string mailHeaderText(const std::string& value) {
    bool ascii = true;
    // Control characters count as not plain too, so a line break in a subject is encoded and
    // cannot begin a new header line.
    for (unsigned char c : value) ascii = ascii && c >= 32 && c < 127;
    if (ascii) return value;
    std::string encoded;
    // Goes byte by byte through the UTF-8: "Café" becomes "=?UTF-8?Q?Caf=C3=A9?=".
    for (unsigned char c : value) {
        if (std::isalnum(c)) {
            encoded += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "=%02X", c);
            encoded += hex;
        }
    }
    return "=?UTF-8?Q?" + encoded + "?=";
}

} // namespace

bool MailComposeViewController::canSendMail() {
    if (gMailDisabled) return false;
    // The answer comes from making the outbox folder, so asking can create it on disk.
    return bool(FileManager::createDirectory(outboxDirectory()));
}

void MailComposeViewController::setMailDisabledForTesting(bool disabled) { gMailDisabled = disabled; }

std::filesystem::path MailComposeViewController::outboxDirectory() { return FileLocations::dataRoot() / "Outbox"; }
std::filesystem::path MailComposeViewController::draftsDirectory() { return FileLocations::dataRoot() / "Drafts"; }

std::shared_ptr<MailComposeViewController> MailComposeViewController::shownInKeyWindow() {
    for (const auto& controller : Window::keyWindowPresentationChain())
        if (auto mail = std::dynamic_pointer_cast<MailComposeViewController>(controller)) return mail;
    return nullptr;
}

// Takes the current time and a new Message-ID at each call, so two calls on an unchanged composer
// give different texts.
std::string MailComposeViewController::messageText() const {
    const std::time_t now = static_cast<std::time_t>(Date::now().timeIntervalSince1970());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char date[64];
    std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &utc);
    std::string text = "Date: " + std::string(date) + "\r\n";
    text += "From: \r\n";
    std::string to;
    for (const auto& recipient : recipients_) to += (to.empty() ? "" : ", ") + recipient;
    text += "To: " + to + "\r\n";
    text += "Subject: " + mailHeaderText(subject_) + "\r\n";
    text += "Message-ID: <" + UUID().UUIDString() + "@localhost>\r\n";
    text += "MIME-Version: 1.0\r\n";
    text += std::string("Content-Type: ") + (isHTML_ ? "text/html" : "text/plain") + "; charset=UTF-8\r\n";
    text += "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
    text += mailQuotedPrintable(body_) + "\r\n";
    return text;
}

Result<std::filesystem::path> MailComposeViewController::send() { return write(outboxDirectory(), MailComposeResult::Sent); }

Result<std::filesystem::path> MailComposeViewController::saveDraft() {
    return write(draftsDirectory(), MailComposeResult::Saved);
}

Result<std::filesystem::path> MailComposeViewController::write(const std::filesystem::path& directory, MailComposeResult done) {
    const auto path = directory / (UUID().UUIDString() + ".eml");
    const std::string text = messageText();
    // The outbox check guards drafts too. A failure here skips the file, and the delegate hears
    // Failed before the caller gets the same error.
    Status written = canSendMail() ? FileManager::createDirectory(directory)
                                   : Status(Error("MFMailComposeErrorDomain", 1, "Mail cannot be sent"));
    if (written) written = FileManager::writeAtomically(path, Data(text.begin(), text.end()), 0600);
    auto delegate = delegate_.lock();
    if (!written) {
        if (delegate) delegate->mailComposeControllerDidFinishWithResult(*this, MailComposeResult::Failed, written.error());
        return written.error();
    }
    // Set before the delegate is told, so it can already read writtenMessage(); a failed write
    // leaves the earlier path in place.
    written_ = path;
    if (delegate) delegate->mailComposeControllerDidFinishWithResult(*this, done, std::nullopt);
    return path;
}

void MailComposeViewController::loadView() {
    // The sheet belongs to this controller, so its buttons hold the controller weakly; a strong
    // capture would keep both alive for good.
    std::weak_ptr<MailComposeViewController> weak = std::static_pointer_cast<MailComposeViewController>(shared_from_this());
    setView(std::make_shared<ComposeSheetView>(
        Screen::bounds(), ComposeSheetView::Content{"New Email", subject_, body_, isHTML_},
        [weak] {
            if (auto self = weak.lock()) self->cancel();
        },
        [weak] {
            if (auto self = weak.lock()) (void)self->send();
        }));
}

void MailComposeViewController::cancel() {
    if (auto delegate = delegate_.lock())
        delegate->mailComposeControllerDidFinishWithResult(*this, MailComposeResult::Cancelled, std::nullopt);
}

} // namespace platform
