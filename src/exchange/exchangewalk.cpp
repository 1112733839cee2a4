/*
 * Keyboard focus order of the exchange window. It holds a fixed list of its 19 controls and a
 * lookup that finds the control after or before one of them, wrapping at either end.
 */
#include "exchangewalk.h"

#include <algorithm>

namespace aquivo {

namespace {

constexpr ExchangeSlot text(int n) { return {false, n}; }
constexpr ExchangeSlot code(int n) { return {true, n}; }

} // namespace

const std::array<ExchangeSlot, 19> &ExchangeWalkOrder()
{
    static constexpr std::array<ExchangeSlot, 19> order = {
        text(15), text(0), text(1), text(2), text(3), text(4), text(5), text(6), text(7), text(8),
        code(0),  text(9), code(1), code(2), text(10), text(11), text(12), text(13), text(14),
    };
    return order;
}

std::optional<ExchangeSlot> ExchangeWalkTarget(ExchangeSlot from, WalkKey key)
{
    const auto &order = ExchangeWalkOrder();
    const auto it = std::find(order.begin(), order.end(), from);
    if (it == order.end())
        return std::nullopt;
    if (from.code && key != WalkKey::Enter)
        return std::nullopt;
    const int n = int(order.size());
    const int at = int(it - order.begin());
    // Up steps n - 1, which is one back modulo n. From the first slot, field 15, Up wraps to field
    // 14; Down from field 14 returns to field 15.
    const int step = key == WalkKey::Up ? n - 1 : 1;
    return order[std::size_t((at + step) % n)];
}

} // namespace aquivo
