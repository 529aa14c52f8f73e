#pragma once

// The map screens' single entry: the location card kind, the links "map_page" and "mymap_page",
// the location card's map, and the screen "map" of `varnello screen`. Main thread, before launch.
class MapScreensInstaller {
public:
    static void install();
};
