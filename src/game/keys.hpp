#pragma once
// The keys the game's prompts name. Every other key a prompt does not take is a wrong key.

namespace crib::keys {

inline constexpr int kReturn = 13;
inline constexpr int kSpace = ' ';
inline constexpr int kHint = '?';  // with hints on: the best keep, the card to play

}  // namespace crib::keys
