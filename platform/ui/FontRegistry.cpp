#include "platform/ui/FontRegistry.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/SharedInstance.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <harfbuzz/hb-ot.h>
#include <harfbuzz/hb.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cstdlib>
#include <set>
#include <system_error>

namespace platform {

namespace {

FaceMetrics readMetrics(const std::filesystem::path& file) {
    FaceMetrics m;
    hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    unsigned upem = hb_face_get_upem(face);
    hb_font_set_scale(font, int(upem), int(upem));
    m.unitsPerEm = upem;
    auto position = [&](hb_ot_metrics_tag_t tag, double fallback) {
        hb_position_t value = 0;
        return hb_ot_metrics_get_position(font, tag, &value) ? double(value) : fallback;
    };
    hb_font_extents_t extents{};
    hb_font_get_h_extents(font, &extents);
    m.ascender = extents.ascender;
    m.descender = extents.descender;
    m.lineGap = extents.line_gap;
    m.capHeight = position(HB_OT_METRICS_TAG_CAP_HEIGHT, m.ascender * 0.7);
    m.xHeight = position(HB_OT_METRICS_TAG_X_HEIGHT, m.ascender * 0.5);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return m;
}

} // namespace

std::filesystem::path FontRegistry::fontDirectory() {
    if (const char* dir = std::getenv("VARNELLO_FONT_DIR"); dir && *dir) return dir;
    return "/usr/share/fonts";
}

std::shared_ptr<FontRegistry> FontRegistry::instance() {
    // Its slot is never destroyed, so text measured while statics go away still finds it; the test
    // environment drops it between tests, which frees fontconfig's set.
    return SharedInstance<FontRegistry>::get([] { return std::shared_ptr<FontRegistry>(new FontRegistry); });
}

FontRegistry& FontRegistry::shared() { return *instance(); }

void FontRegistry::readInBackground() {
    // The task holds the registry it reads, so a registry dropped meanwhile goes once it is done.
    DispatchQueue::global()->async([registry = instance()] { registry->load(); });
}

FontRegistry::FontRegistry() {
    const std::filesystem::path root = fontDirectory();
    for (const FontFace& face : fontFaces()) {
        std::error_code error;
        available_.push_back(std::filesystem::exists(root / face.file, error));
    }
}

void FontRegistry::load() {
    std::call_once(loadOnce_, [this] {
        config_ = FcConfigCreate();
        const std::filesystem::path root = fontDirectory();
        std::set<std::string> added;
        auto addFile = [&](const char* relative) {
            if (!added.insert(relative).second) return;
            std::filesystem::path path = root / relative;
            std::error_code error;
            if (std::filesystem::exists(path, error))
                FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>(path.c_str()));
        };
        const auto faces = fontFaces();
        metrics_.resize(faces.size());
        for (std::size_t i = 0; i < faces.size(); ++i) {
            if (!available_[i]) continue;
            addFile(faces[i].file);
            metrics_[i] = readMetrics(root / faces[i].file);
        }
        for (const char* file : fallbackFontFiles()) addFile(file);

        // Pango's font map initialises fontconfig's current configuration on a thread of its own and
        // waits for it before the first use: made ours, there is nothing to load, where the system's
        // (every configuration file and font cache) kept the launch waiting 40-150 ms.
        FcConfigSetCurrent(config_);
        fontMap_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), config_);
        context_ = pango_font_map_create_context(fontMap_);
        // Unhinted outlines and unrounded positions, so sizes do not depend on a device grid.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context_, options);
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(context_, 72.0); // one point is one unit
        pango_context_set_round_glyph_positions(context_, FALSE);
        loaded_.store(true, std::memory_order_release);
    });
}

PangoContext* FontRegistry::context() {
    load();
    return context_;
}

PangoFontMap* FontRegistry::fontMap() {
    load();
    return fontMap_;
}

FontRegistry::~FontRegistry() {
    if (context_) g_object_unref(context_);
    if (fontMap_) g_object_unref(fontMap_);
    if (config_) FcConfigDestroy(config_);
}

bool FontRegistry::hasFace(const FontFace& face) const {
    auto index = std::size_t(&face - fontFaces().data());
    return index < available_.size() && available_[index];
}

const FaceMetrics& FontRegistry::metrics(const FontFace& face) {
    load();
    return metrics_.at(std::size_t(&face - fontFaces().data()));
}

} // namespace platform
