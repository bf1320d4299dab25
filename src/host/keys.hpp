#pragma once
// The keys the game's prompts name. Every other key a prompt does not take is a wrong key.

namespace crib::keys {

inline constexpr int kReturn = 13;
inline constexpr int kSpace = ' ';
inline constexpr int kCtrlL = 12;  // taken by the host: the screen drawn again

}  // namespace crib::keys
