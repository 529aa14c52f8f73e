/*
 * Makes immutable images from encoded bytes, files, bundle names or a plain colour. Most paths
 * decode at once and hand finished pixels to the public constructor. A named PNG takes another
 * way: only its header is read, its bytes wait in a Pending, and the first call to rgba() decodes
 * them. Named images are shared through a cache guarded by a mutex, while the deferred decoding is
 * guarded by a once flag in each image, so neither holds up the other.
 */
#include "platform/ui/Image.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/system/Bundle.h"

#include "platform/ui/ImageDecoders.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace platform {

// A scale of zero or less becomes 1, because size() divides by it.
Image::Image(int pixelWidth, int pixelHeight, double scale, std::vector<std::uint8_t> rgba, std::string name)
    : width_(pixelWidth), height_(pixelHeight), scale_(scale > 0 ? scale : 1), rgba_(std::move(rgba)), name_(std::move(name)) {
    // Readers may count on width * height * 4 bytes: a short buffer is padded with transparent
    // pixels, a long one is cut.
    rgba_.resize(std::size_t(width_) * std::size_t(height_) * 4);
}

// State shared between the undecoded image and its first reader: bytes is filled before decoding
// and rgba after it, with once marking the change.
struct Image::Pending {
    std::once_flag once;
    Data bytes;
    std::vector<std::uint8_t> rgba;
};

Image::Image(int pixelWidth, int pixelHeight, double scale, std::shared_ptr<Pending> pending, std::string name)
    : width_(pixelWidth), height_(pixelHeight), scale_(scale > 0 ? scale : 1), pending_(std::move(pending)),
      name_(std::move(name)) {}

// Runs the decoder once even when several threads ask together; the others wait and then read the
// same vector, which stays put as long as the image lives.
const std::vector<std::uint8_t>& Image::decodedPixels() const {
    Pending& pending = *pending_;
    std::call_once(pending.once, [&] {
        auto bitmap = imagecodec::decodePNG(pending.bytes.data(), pending.bytes.size());
        // The header promised this size; pixels that do not come stay transparent.
        if (bitmap && bitmap->width == width_ && bitmap->height == height_) pending.rgba = std::move(bitmap->rgba);
        pending.rgba.resize(std::size_t(width_) * std::size_t(height_) * 4);
        // The encoded bytes are of no more use, so their memory is released here.
        pending.bytes = Data();
    });
    return pending.rgba;
}

Result<std::shared_ptr<const Image>> Image::imageWithData(const Data& data, double scale) {
    return imageWithBytes(data.data(), data.size(), scale);
}

namespace {

Result<imagecodec::Bitmap> decoded(const std::uint8_t* bytes, std::size_t count) {
    if (!bytes || count == 0) return imagecodec::notAnImage();
    switch (imagecodec::sniff(bytes, count)) {
    case imagecodec::Format::PNG: return imagecodec::decodePNG(bytes, count);
    case imagecodec::Format::JPEG: return imagecodec::decodeJPEG(bytes, count);
    case imagecodec::Format::GIF: return imagecodec::decodeGIF(bytes, count);
    case imagecodec::Format::Unknown: break;
    }
    return imagecodec::notAnImage();
}

} // namespace

Result<std::shared_ptr<const Image>> Image::imageWithBytes(const std::uint8_t* bytes, std::size_t count, double scale) {
    auto bitmap = decoded(bytes, count);
    if (!bitmap) return bitmap.error();
    return std::shared_ptr<const Image>(std::make_shared<Image>(bitmap->width, bitmap->height, scale, std::move(bitmap->rgba)));
}

namespace {

// A file that cannot be opened gives empty data, which decoded() then reports as not an image.
Data fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return Data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

double scaleOfFile(const std::filesystem::path& path) {
    const std::string stem = path.stem().string();
    return stem.ends_with("@2x") ? 2 : stem.ends_with("@3x") ? 3 : 1;
}

} // namespace

std::shared_ptr<const Image> Image::imageWithContentsOfFile(const std::filesystem::path& path) {
    const Data data = fileBytes(path);
    auto bitmap = decoded(data.data(), data.size());
    if (!bitmap) return nullptr;
    return std::make_shared<Image>(bitmap->width, bitmap->height, scaleOfFile(path), std::move(bitmap->rgba),
                                   path.filename().string());
}

namespace {

// Named images are resources that rows ask for on every preparation: decoded once per bundle
// path and name. Images are immutable, so one object serves every caller.
struct NamedImageCache {
    std::mutex mutex;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<const Image>> images;

    static NamedImageCache& shared() {
        static NamedImageCache cache;
        return cache;
    }
    static void resetForTesting() {
        NamedImageCache& cache = shared();
        std::lock_guard lock(cache.mutex);
        cache.images.clear();
    }
};

// Registered during static initialization; the cache itself is a function's static, so it does not
// depend on the order in which files are initialized.
[[maybe_unused]] const bool kNamedImageCacheResetRegistered = ResetRegistry::add(&NamedImageCache::resetForTesting);

} // namespace

std::shared_ptr<const Image> Image::imageNamed(const std::string& name) {
    if (name.empty()) return nullptr;
    const std::filesystem::path root = Bundle::mainBundle()->resourcePath();
    NamedImageCache& cache = NamedImageCache::shared();
    auto key = std::make_pair(root.string(), name);
    {
        // The lock is dropped before any file is read, so a slow load does not block lookups of
        // other names.
        std::lock_guard lock(cache.mutex);
        if (auto found = cache.images.find(key); found != cache.images.end()) return found->second;
    }
    std::string stem = name.ends_with(".png") ? name.substr(0, name.size() - 4) : name;
    for (const std::string& candidate : {stem + "@2x.png", stem + ".png", name}) {
        std::filesystem::path path = root / candidate;
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) continue;
        // The bundle's own PNGs, read whole, are decoded when first drawn; any other kind now.
        std::shared_ptr<const Image> named;
        Data bytes = fileBytes(path);
        if (auto size = imagecodec::pngSize(bytes.data(), bytes.size())) {
            auto pending = std::make_shared<Pending>();
            pending->bytes = std::move(bytes);
            // The constructor that takes a Pending is private, so make_shared cannot call it.
            named.reset(new Image(size->first, size->second, scaleOfFile(path), std::move(pending), name));
        } else if (auto bitmap = decoded(bytes.data(), bytes.size())) {
            named =
                std::make_shared<const Image>(bitmap->width, bitmap->height, scaleOfFile(path), std::move(bitmap->rgba), name);
        }
        if (named) {
            std::lock_guard lock(cache.mutex);
            // If another thread stored this name meanwhile, its image is kept and returned, so
            // callers still share one object. A name that is not found is not stored and is
            // searched for again next time.
            return cache.images.try_emplace(std::move(key), std::move(named)).first->second;
        }
    }
    return nullptr;
}

std::shared_ptr<const Image> Image::filled(Size size, double scale, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                           std::uint8_t a) {
    // Fractions of a pixel are dropped: 10.3 points at scale 2 give 20 pixels.
    int w = int(size.width * scale), h = int(size.height * scale);
    std::vector<std::uint8_t> pixels(std::size_t(w) * std::size_t(h) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
    return std::make_shared<Image>(w, h, scale, std::move(pixels));
}

} // namespace platform
