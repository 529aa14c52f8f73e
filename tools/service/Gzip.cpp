/*
 * Packs a whole buffer into one gzip member with a single zlib call.
 */
#include "tools/service/Gzip.h"

#include <zlib.h>

namespace service {

platform::Data gzipCompress(std::span<const std::uint8_t> plain) {
    z_stream z{};
    // Adding 16 to the 15 window bits makes zlib write a gzip header and trailer.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    platform::Data out(deflateBound(&z, plain.size()) + 32);
    z.next_in = const_cast<Bytef*>(plain.data());
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

} // namespace service
