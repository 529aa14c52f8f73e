// Artwork arrives as JPEG and is decoded and kept in the image cache's memory for every card
// and list row; the same 100 artworks are compared with bare libjpeg decoding to RGBA.
#include "Classes/net/VQDImageCache.h"
#include "Classes/net/VQDImageCacheRequest.h"
#include "Classes/net/VQFImageManager.h"

#include "platform/foundation/FileLocations.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace imagecachebench {

constexpr int kArtworks = 100;
constexpr int kSide = 300; // a typical list artwork

// Builds a patterned RGB picture and compresses it in memory. Channel values wrap at 256: with
// seed 0, x = 299 gives red 43. The green offset is the seed itself, so seeds 0 to 99 all give
// different pixels.
platform::Data encodeArtwork(int seed) {
    std::vector<unsigned char> rgb(std::size_t(kSide) * kSide * 3);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            unsigned char* p = &rgb[(std::size_t(y) * kSide + x) * 3];
            p[0] = static_cast<unsigned char>(x + seed * 7);
            p[1] = static_cast<unsigned char>(y * 2 + seed);
            p[2] = static_cast<unsigned char>((x ^ y) + seed * 3);
        }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler must be in place before the create call, which may already report through
    // it. The standard one ends the process on a fatal error, which is why no result is checked
    // here.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer, libjpeg allocates and grows the output itself. The pointer and
    // size are final only after jpeg_finish_compress, and the caller has to free the buffer.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = kSide;
    info.image_height = kSide;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Defaults depend on the input colour space, so that is set first; they also install
    // quantisation tables, so the quality has to come after them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    jpeg_start_compress(&info, TRUE);
    // The library advances next_scanline with each row written, which is what ends the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &rgb[std::size_t(info.next_scanline) * kSide * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    platform::Data bytes(out, out + size);
    std::free(out);
    return bytes;
}

// Encoded once, on the first call, and kept until the program ends. Both decoding benchmarks call
// this before their loops, so encoding is never timed and both read the same bytes.
const std::vector<platform::Data>& artworks() {
    static const std::vector<platform::Data> all = [] {
        std::vector<platform::Data> v;
        for (int i = 0; i < kArtworks; ++i) v.push_back(encodeArtwork(i));
        return v;
    }();
    return all;
}

// The baseline: libjpeg straight to RGBA rows, nothing kept.
std::size_t bareDecode(const platform::Data& bytes, std::vector<unsigned char>& pixels) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    // The source is read in place, so the bytes must stay alive until decoding finishes.
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Reading the header sets a default output colour space, and starting the decompression fixes
    // it, so the choice belongs between the two. This format is a libjpeg-turbo extension.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    // The output size is settled only once decompression has started; a 300 x 300 artwork takes
    // 360,000 bytes.
    pixels.resize(std::size_t(info.output_width) * info.output_height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &pixels[std::size_t(info.output_scanline) * info.output_width * 4];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixels.size();
}

// Both sides keep the 100 bitmaps they made, each round replacing the last one's, as a cache
// of artwork does; the memory then stays in the allocator and neither side pays for fresh pages.
void BM_BareLibjpegDecodeOf100Artworks(benchmark::State& state) {
    const auto& all = artworks();
    std::vector<std::vector<unsigned char>> kept(all.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            std::vector<unsigned char> pixels;
            benchmark::DoNotOptimize(bareDecode(all[i], pixels));
            // The swap hands the new bitmap to its slot, and the one from the round before is
            // freed as the local goes out of scope. Decoding therefore always fills a newly
            // allocated vector, never an old one in place.
            kept[i].swap(pixels);
        }
    }
    state.SetItemsProcessed(state.iterations() * kArtworks);
}
BENCHMARK(BM_BareLibjpegDecodeOf100Artworks)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

void BM_ImageCacheDecodeAndCacheOf100Artworks(benchmark::State& state) {
    const auto& all = artworks();
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "varnello-image-bench";
    // The data root is redirected before the cache is created, so paths it derives from that root
    // fall in the temporary folder.
    platform::FileLocations::setDataRootForTesting(root);
    auto cache = std::make_shared<VQDImageCache>();
    std::vector<std::shared_ptr<VQDImageCacheRequest>> requests;
    // Requests are built ahead of the loop, leaving decoding, path lookup, storing and reading
    // back as the timed work. The loop takes its bytes from artworks(), not from these URLs.
    for (int i = 0; i < kArtworks; ++i)
        requests.push_back(
            std::make_shared<VQDImageCacheRequest>(cache, "http://static.varnello.com/art/" + std::to_string(i) + ".jpg"));
    for (auto _ : state) {
        for (int i = 0; i < kArtworks; ++i) {
            auto image = VQFImageManager::newImageWithData(all[std::size_t(i)]);
            std::string path = cache->cachePathForRequest(*requests[std::size_t(i)]);
            cache->cacheImage(image, path);
            benchmark::DoNotOptimize(cache->imageFromRAMCacheAtPath(path));
        }
    }
    state.SetItemsProcessed(state.iterations() * kArtworks);
    cache.reset();
    platform::FileLocations::setDataRootForTesting({});
    std::error_code ec;
    // The error-code overload keeps a failed clean-up from throwing out of the benchmark.
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_ImageCacheDecodeAndCacheOf100Artworks)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

} // namespace imagecachebench

namespace imagecachebench {

// 10,000 distinct decoded artworks pass through the memory cache; what stays is bounded by the
// cost limit, so resident memory does not grow with the number of artworks.
void BM_ImageCacheMemoryOf10000Artworks(benchmark::State& state) {
    // The folder name differs from the decoding benchmark's, so neither clean-up removes the
    // other's files.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "varnello-bench-imagecache-memory";
    platform::FileLocations::setDataRootForTesting(root);
    auto cache = std::make_shared<VQDImageCache>();
    for (auto _ : state) {
        // The fill value wraps at 256, so image 256 looks like image 0; it is the path that makes
        // each entry distinct. The images are filled directly, with no JPEG decoding.
        for (int i = 0; i < 10000; ++i)
            cache->cacheImage(platform::Image::filled({kSide, kSide}, 1, std::uint8_t(i), 2, 3), "/art/" + std::to_string(i));
    }
    state.counters["kept_MB"] = double(cache->memoryCost()) / (1 << 20);
    state.counters["limit_MB"] = double(cache->memoryCostLimit()) / (1 << 20);
    // What keeping everything would take: 10,000 x 360,000 bytes, about 3,433 MB in units of 2^20.
    // Starting from a double matters, since the product exceeds a 32-bit int.
    state.counters["unbounded_MB"] = 10000.0 * kSide * kSide * 4 / (1 << 20);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    platform::FileLocations::setDataRootForTesting({});
}

// One round already passes all 10,000 images through; another would only repeat the same paths.
BENCHMARK(BM_ImageCacheMemoryOf10000Artworks)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace imagecachebench
