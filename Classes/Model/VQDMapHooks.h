#pragma once

#include <functional>
#include <memory>

class VQDImageCache;

// What the map model reaches of the shell: the application's image cache. The launch installs
// it; until then markers and clusters fetch no art.
struct VQDMapHooks {
    std::function<std::shared_ptr<VQDImageCache>()> imageCache;

    static const VQDMapHooks& current();
    static void install(VQDMapHooks hooks);
    static void resetForTesting();
};
