#pragma once
// Production points, the game's money, as they pass the actions' door: a
// price paid, a refund. Held in a double, as a country's balance and the
// saved game hold them. Made explicitly from a floating value and never from
// an integer, so a fractional price cannot lose its fraction on its way to
// being paid (vsk::Points{15.75}; vsk::Points{15} does not compile).
#include <compare>
#include <concepts>
#include <type_traits>

namespace vsk {

class Points {
 public:
  constexpr Points() = default;
  constexpr explicit Points(double value) : value_(value) {}
  template <std::integral T>
  Points(T) = delete;

  constexpr double value() const { return value_; }
  // A price that can be paid: a number, and not below nothing.
  constexpr bool isPrice() const { return value_ >= 0.0; }

  friend constexpr auto operator<=>(Points, Points) = default;

 private:
  double value_ = 0.0;
};

static_assert(!std::is_constructible_v<Points, int> && !std::is_constructible_v<Points, long long> &&
              !std::is_convertible_v<double, Points> && std::is_constructible_v<Points, float>);

}  // namespace vsk
