#pragma once

// Installs the map screens at launch: the links "map_page" and "mymap_page", the location
// card's map, and the screen "map" of `varnello screen`.
class VQUMapScreensHookup {
public:
    static void install();
};
