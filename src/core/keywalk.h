#pragma once

#include <optional>

namespace aquivo {

// The entry fields of the main window that take part in the keyboard walk.
// Readings rows are handled by the window itself, since they scroll; the
// walk only names the first time box and the last level box.
enum class EntryField {
    WName0,
    WName1,
    Sikenbi,
    Jikoku,
    Sikensya,
    PWL5, // weather
    Tdep0,
    Tdep1,
    PkH0,
    PkH1,
    PkH2,
    PkH3,
    PWL1, // reference point
    PWL2, // D
    PWL3, // d
    PWL6, // de
    PWL0, // borehole level
    PWL4, // h0
    PWL7, // gauge depth
    PWL8, // geology
    Kyoukai0,
    Kyoukai1,
    Kaiki,
    Kten0,
    Kten1,
    FirstTime, // T0(0)
    LastLevel, // R0(14)
};

enum class WalkKey { Enter, Down, Up };

// The walk key of a Qt key code (Return and Enter both Enter); nullopt for
// any other key. The exchange window walks with the same keys.
std::optional<WalkKey> WalkKeyOf(int qtKey);

// The combo boxes, where the plain arrows choose from the list.
bool IsComboField(EntryField field);

// Where a key moves the focus from a field. nullopt: the key is not part of
// the walk and keeps its usual meaning. The field itself: the key is
// swallowed and the focus stays.
std::optional<EntryField> WalkTarget(EntryField from, WalkKey key, bool shift, int testMethod);

} // namespace aquivo
