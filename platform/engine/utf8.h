#pragma once
// UTF-8 decoding for text that is measured and drawn.

#include <string>
#include <string_view>

namespace tdk {

/// Stands for bytes that are not valid UTF-8 and for characters the font lacks.
inline constexpr char32_t kReplacement = 0xFFFD;

/// Code points of a UTF-8 text; each invalid, overlong or truncated sequence and each
/// surrogate becomes one kReplacement.
std::u32string DecodeUtf8(std::string_view text);
/// UTF-8 of code points (the inverse of DecodeUtf8 for valid text).
std::string EncodeUtf8(std::u32string_view codes);

}  // namespace tdk
