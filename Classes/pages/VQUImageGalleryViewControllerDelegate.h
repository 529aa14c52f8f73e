#pragma once

#include <cstdint>

class VQUImageGalleryViewController;

// The host of an image gallery (the item page): told of pages shown and pictures tapped, and
// asked whether the gallery is on screen, which lets it fetch the next page ahead.
class VQUImageGalleryViewControllerDelegate {
public:
    virtual ~VQUImageGalleryViewControllerDelegate() = default;
    virtual void imageGalleryViewControllerDidShowGalleryImage(VQUImageGalleryViewController& gallery, std::int64_t index) = 0;
    virtual void imageGalleryViewControllerDidSelectGalleryImage(VQUImageGalleryViewController& gallery, std::int64_t index) = 0;
    virtual bool isGalleryActive() = 0;
};
