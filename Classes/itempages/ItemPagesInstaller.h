#pragma once

#include <memory>
#include <string>

class MiniBrowserController;
class PeravoItem;
class VQUImageGalleryViewController;
namespace platform {
class ViewController;
}

// Installs the item pages' builders, routes and maker, the item buttons' store requests and the
// toolbars' favourite button, the "browser" route (web links no other screen takes open in the
// in-app browser) and the screens of the browser, the full-screen video, the landscape lyrics and
// the image gallery in the screen catalogue. Main thread.
class ItemPagesInstaller {
public:
    static void install();
    // Pushes a browser for the address on the root navigation stack; null without one.
    static std::shared_ptr<MiniBrowserController> pushBrowser(const std::string& url, bool animated);
    // The page of a track, artist or album; none for other kinds.
    static std::shared_ptr<platform::ViewController> itemPageForItem(const std::shared_ptr<PeravoItem>& item);
    // Starts the gallery with the item's first pictures and their total from the server.
    static void openGalleryWithFirstPictures(const std::shared_ptr<VQUImageGalleryViewController>& gallery,
                                             const std::shared_ptr<PeravoItem>& item);
};
