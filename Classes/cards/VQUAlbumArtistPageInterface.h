#pragma once

#include <memory>

class PeravoItem;

// What the artist and album header cards give the biography and review page they open: the
// artist or album whose text it shows. The page class implements it beside its view controller.
class VQUAlbumArtistPageInterface {
public:
    virtual ~VQUAlbumArtistPageInterface() = default;
    virtual void setAlbumArtist(std::shared_ptr<PeravoItem> item) = 0;
};
