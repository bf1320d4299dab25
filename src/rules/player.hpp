#pragma once
// The two players, and a value kept for each of them.

#include <array>
#include <cstdint>

namespace crib {

// The computer speaks of itself as "I", "MY", "MINE"; the user is "YOU", "YOUR".
enum class Player : std::uint8_t { Computer, User };

constexpr Player other(Player p) { return p == Player::Computer ? Player::User : Player::Computer; }

template <class T>
struct PerPlayer {
    std::array<T, 2> values{};
    constexpr T& operator[](Player p) { return values[static_cast<int>(p)]; }
    constexpr const T& operator[](Player p) const { return values[static_cast<int>(p)]; }
    bool operator==(const PerPlayer&) const = default;
};

}  // namespace crib
