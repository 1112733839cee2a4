#pragma once

#include "core/keywalk.h"

#include <array>
#include <optional>

namespace aquivo {

// A control of the exchange window: text field n or drop-down list n.
struct ExchangeSlot
{
    bool code = false;
    int index = 0;
    bool operator==(const ExchangeSlot &) const = default;
};

// The keyboard order: field 15, 0-8, code 0, 9, codes 1 and 2, 10-14.
const std::array<ExchangeSlot, 19> &ExchangeWalkOrder();

// Where a key moves the focus: Enter onward from any control, Down onward
// and Up back from a text field, round the order. nullopt: the key keeps
// its usual meaning (the arrows choose within a list).
std::optional<ExchangeSlot> ExchangeWalkTarget(ExchangeSlot from, WalkKey key);

} // namespace aquivo
