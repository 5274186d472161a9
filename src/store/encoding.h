// The stored form of the password: each byte (ANSI code page, codes 1-255)
// plus the byte of a key, wrapping at 255. Scrambling, not encryption.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace pellow {

inline constexpr char kPasswordCodeTable[] = "QWMHTXNDVLP";
inline constexpr char kPasswordDigitFiller[] = "3089795508";

// The plain password is scrambled exactly as it is, blanks at its ends
// included, so that it reads back as it was typed.
std::string EncodePassword(std::string_view plain, std::optional<std::string_view> key = std::nullopt);

// Undoes EncodePassword. The stored text is used as it is, blanks included, so
// a scrambled text that happens to begin or end with a blank still decodes to
// its password; only a stored single blank (how an empty password is written)
// means the empty password.
std::string DecodePassword(std::string_view stored, std::optional<std::string_view> key = std::nullopt);

}  // namespace pellow
