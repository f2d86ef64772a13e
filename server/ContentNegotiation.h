#pragma once

#include <string>
#include <string_view>

namespace levelshare {

/// The encodings of a file the server can send: the file itself, or the compressed copy the build put beside it.
enum class ContentCoding { Identity, Gzip, Brotli };

/// The coding to send for a request's Accept-Encoding field (empty when the request had none): the acceptable one
/// of the highest q-value among those available (br before gzip before identity at equal q). The file itself when
/// nothing else is acceptable, even if the client refused identity: a readable answer beats 406 for a game page.
[[nodiscard]] ContentCoding ChooseCoding(std::string_view acceptEncoding, bool brotliAvailable, bool gzipAvailable);

/// A strong entity tag of bytes (their size and FNV-1a hash, in quotes): enough to tell two versions apart.
[[nodiscard]] std::string EntityTag(std::string_view bytes);

/// Whether an If-None-Match field value names etag ("*" names any), compared weakly as GET requires.
[[nodiscard]] bool NoneMatchHits(std::string_view ifNoneMatch, std::string_view etag);

}  // namespace levelshare
