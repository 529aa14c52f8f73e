#pragma once

#include "platform/foundation/Error.h"
#include "platform/ui/Image.h"

#include <memory>
#include <string>

class VQFImageManager;

// What an owner of image requests hears when it gives no callback.
class VQFImageManagerDelegate {
public:
    virtual ~VQFImageManagerDelegate() = default;
    virtual void imageManagerDidDownloadImage(VQFImageManager& manager, std::shared_ptr<const platform::Image> image,
                                              const std::string& url, bool cached) = 0;
    // Optional: an owner without it hears nothing of failures.
    virtual void imageManagerDidFailToDownloadImageFromURL(VQFImageManager& manager, const std::string& url,
                                                           const platform::Error& error) {}
};
