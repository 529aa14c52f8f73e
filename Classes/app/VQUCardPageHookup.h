#pragma once

#include <functional>
#include <memory>

class PeravoItem;
namespace platform {
class ViewController;
}

// Connects card pages to the shell: the root navigation controller pages push on, and the way a card opens a link, handing the objects it
// carries to the in-app page the link names.
class VQUCardPageHookup {
public:
    static void install();
    // The maker of a catalogue item's page that the item pages install before launch; none:
    // items open no page.
    using ItemPageMaker = std::function<std::shared_ptr<platform::ViewController>(const std::shared_ptr<PeravoItem>&)>;
    static void setItemPageMaker(ItemPageMaker maker);
};
