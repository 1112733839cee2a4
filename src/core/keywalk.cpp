/*
 * Decides where the keyboard focus goes from each entry field of the main window. WalkKeyOf turns
 * a Qt key into Enter, Down or Up, and WalkTarget looks the field up in a fixed table of three
 * targets per field. With MethodJft the walk runs through the four PkH fields; with any other
 * method it goes from Tdep0 or Tdep1 straight to PWL1 and back.
 */
#include "keywalk.h"

#include "testrecord.h"

#include <QtCore/qnamespace.h>

namespace aquivo {

std::optional<WalkKey> WalkKeyOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return WalkKey::Enter;
    case Qt::Key_Down: return WalkKey::Down;
    case Qt::Key_Up: return WalkKey::Up;
    default: return std::nullopt;
    }
}

bool IsComboField(EntryField f)
{
    return f == EntryField::WName0 || f == EntryField::WName1 || f == EntryField::Sikensya;
}

std::optional<EntryField> WalkTarget(EntryField from, WalkKey key, bool shift, int method)
{
    using F = EntryField;
    // On a combo box a plain Up or Down is left to the box; with Shift held they walk like any
    // other field. Shift has no other effect on the result.
    if (IsComboField(from) && key != WalkKey::Enter && !shift)
        return std::nullopt;
    const bool jft = method == MethodJft;

    struct Row
    {
        F enter, down, up;
    };
    Row row{};
    // Up from WName0 wraps to the last level box, and Enter and Down from Kyoukai1 lead to the
    // first time box; from those two boxes the window does its own walking, so no target is given.
    // Enter on Kaiki names Kaiki itself, so the key is swallowed there, while Kten1 leads back to
    // Kaiki.
    switch (from) {
    case F::WName0: row = {F::WName1, F::WName1, F::LastLevel}; break;
    case F::WName1: row = {F::Sikenbi, F::Sikenbi, F::WName0}; break;
    case F::Sikenbi: row = {F::Jikoku, F::Jikoku, F::WName1}; break;
    case F::Jikoku: row = {F::Sikensya, F::Sikensya, F::Sikenbi}; break;
    case F::Sikensya: row = {F::PWL5, F::PWL5, F::Sikenbi}; break;
    case F::PWL5: row = {F::Tdep0, F::Tdep0, F::Sikensya}; break;
    case F::Tdep0: row = {F::Tdep1, jft ? F::PkH0 : F::PWL1, F::PWL5}; break;
    case F::Tdep1: row = {jft ? F::PkH0 : F::PWL1, jft ? F::PkH1 : F::PWL1, F::PWL5}; break;
    case F::PkH0: row = {F::PkH1, F::PkH2, F::Tdep0}; break;
    case F::PkH1: row = {F::PkH2, F::PkH3, F::Tdep1}; break;
    case F::PkH2: row = {F::PkH3, F::PWL1, F::PkH0}; break;
    case F::PkH3: row = {F::PWL1, F::PWL1, F::PkH1}; break;
    case F::PWL1: row = {F::PWL2, F::PWL2, jft ? F::PkH0 : F::Tdep0}; break;
    case F::PWL2: row = {F::PWL3, F::PWL3, F::PWL1}; break;
    case F::PWL3: row = {F::PWL6, F::PWL6, F::PWL2}; break;
    case F::PWL6: row = {F::PWL0, F::PWL0, F::PWL3}; break;
    case F::PWL0: row = {F::PWL4, F::PWL4, F::PWL6}; break;
    case F::PWL4: row = {F::PWL7, F::PWL7, F::PWL0}; break;
    case F::PWL7: row = {F::PWL8, F::PWL8, F::PWL4}; break;
    case F::PWL8: row = {F::Kyoukai0, F::Kyoukai0, F::PWL7}; break;
    case F::Kyoukai0: row = {F::Kyoukai1, F::Kyoukai1, F::PWL8}; break;
    case F::Kyoukai1: row = {F::FirstTime, F::FirstTime, F::Kyoukai0}; break;
    case F::Kaiki: row = {F::Kaiki, F::Kten0, F::LastLevel}; break;
    case F::Kten0: row = {F::Kten1, F::Kten1, F::Kaiki}; break;
    case F::Kten1: row = {F::Kaiki, F::Kaiki, F::Kten0}; break;
    case F::FirstTime:
    case F::LastLevel:
        return std::nullopt;
    }
    switch (key) {
    case WalkKey::Enter: return row.enter;
    case WalkKey::Down: return row.down;
    case WalkKey::Up: return row.up;
    }
    return std::nullopt;
}

} // namespace aquivo
