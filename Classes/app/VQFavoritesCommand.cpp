/*
 * Fetches the favourites from the book's stack and prints one tab-separated line for each: section
 * name, item ID, description. With mail asked for, it then lets the exporter present the mail
 * composer on a root controller made for the purpose, sends that composer and prints what the send
 * returned. Results go to io.out and messages to io.err, so an empty list leaves the output empty.
 */
#include "Classes/app/VQFavoritesCommand.h"

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/VQDBook.h"
#include "Classes/Model/VQDBookContent.h"
#include "Classes/history/VQDBookmarkEmailMailExporter.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/Window.h"

namespace {

// Seconds, for each of the two waits: one for the composer, one for the exporter's end.
constexpr double kFavoritesMailTimeout = 10;

class FavoritesCommandExportEnd : public VQDBookmarkEmailMailExporterDelegate {
public:
    void bookmarkEmailMailExporterDidFinish(VQDBookmarkEmailMailExporter&) override { finished = true; }
    bool finished = false;
};

} // namespace

int VQFavoritesCommand::run(bool mail, VQCommandIO& io) {
    auto stack = VQDBook::standardStack();
    if (!stack->setUpModel()) {
        io.err << "varnello: the favourites cannot be read\n";
        return 2;
    }
    platform::FetchRequest request(VQDBookContent::entityName());
    // The second key stands in for the date: newest first holds as far as later favourites have
    // greater sync IDs.
    request.sortDescriptors = {{"itemTypeDisplayOrder", true}, {"syncID", false}};
    auto found = stack->modelMOC()->executeFetchRequest(request);
    if (!found) {
        io.err << "varnello: the favourites cannot be read: " << found.error().localizedDescription() << '\n';
        return 2;
    }
    // An empty list is no failure: the run goes on, and with mail the exporter is still asked.
    if (found->empty()) io.err << "No favourites.\n";
    for (const auto& object : *found) {
        auto content = std::dynamic_pointer_cast<VQDBookContent>(object);
        // An object of another class gets no line, while a favourite whose item cannot be read is
        // still listed, marked as unreadable.
        if (!content) continue;
        auto item = std::dynamic_pointer_cast<PeravoItem>(content->blobItem());
        io.out << content->bookmarksSectionName() << '\t' << content->itemID().value_or("-") << '\t'
               << (item ? item->HTMLEncodedLocalizedStringRepresentation().value_or("") : std::string("(unreadable)")) << '\n';
    }
    if (!mail) return 0;

    // The composer is presented over a window of its own, then sent as the user would.
    auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, 320, 568});
    auto root = std::make_shared<platform::ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto end = std::make_shared<FavoritesCommandExportEnd>();
    auto exporter = VQDBookmarkEmailMailExporter::initWithNavigationController(root);
    exporter->setDelegate(end);
    exporter->emailAllBookmarks();
    std::shared_ptr<platform::MailComposeViewController> composer;
    (void)io.wait(
        [&] {
            composer = std::dynamic_pointer_cast<platform::MailComposeViewController>(root->presentedViewController());
            // An exporter that finishes without presenting a composer ends the wait early, and
            // composer stays null for the check below.
            return composer != nullptr || end->finished;
        },
        kFavoritesMailTimeout);
    if (!composer) {
        io.err << "varnello: mail cannot be sent from here (the outbox cannot be made)\n";
        return 2;
    }
    auto sent = composer->send();
    if (!sent) {
        io.err << "varnello: the message cannot be written: " << sent.error().localizedDescription() << '\n';
        return 2;
    }
    (void)io.wait([&] { return end->finished; }, kFavoritesMailTimeout);
    io.out << sent->string() << '\n';
    return 0;
}
