/*
 * Checks where the cursor goes from each entry field on Enter, Down and Up, as WalkTarget gives it
 * for a test method. The JFT method passes through the four packer fields while the non-steady
 * method skips them. Combo fields move on arrows only with Shift, and Enter in the regression
 * fields stays among them.
 */
#include "core/keywalk.h"
#include "core/testrecord.h"

#include <gtest/gtest.h>

#include <vector>

using namespace aquivo;
using F = EntryField;

namespace {

// Follows one key from a field until it reaches the first reading row.
std::vector<F> walk(F from, WalkKey key, int method)
{
    // The walk is capped at 40 steps and also stops on no target or on a field that points to
    // itself, so a loop cannot hang the test.
    std::vector<F> path{from};
    for (int guard = 0; guard < 40 && path.back() != F::FirstTime; ++guard) {
        const auto next = WalkTarget(path.back(), key, /*shift=*/true, method);
        if (!next || *next == path.back())
            break;
        path.push_back(*next);
    }
    return path;
}

} // namespace

TEST(KeyWalk, EnterFollowsTheFieldsToTheReadings)
{
    // Both methods end with the same run from PWL1 through the boundary fields to the first
    // reading.
    const std::vector<F> common = {F::PWL1, F::PWL2,  F::PWL3,     F::PWL6,     F::PWL0,     F::PWL4,
                                   F::PWL7, F::PWL8, F::Kyoukai0, F::Kyoukai1, F::FirstTime};
    std::vector<F> jft = {F::WName0, F::WName1, F::Sikenbi, F::Jikoku, F::Sikensya, F::PWL5,
                          F::Tdep0,  F::Tdep1,  F::PkH0,    F::PkH1,   F::PkH2,     F::PkH3};
    jft.insert(jft.end(), common.begin(), common.end());
    std::vector<F> nonSteady = {F::WName0, F::WName1, F::Sikenbi, F::Jikoku, F::Sikensya, F::PWL5, F::Tdep0, F::Tdep1};
    nonSteady.insert(nonSteady.end(), common.begin(), common.end());

    EXPECT_EQ(walk(F::WName0, WalkKey::Enter, MethodJft), jft);
    // The non-steady method has no packers: the walk skips them.
    EXPECT_EQ(walk(F::WName0, WalkKey::Enter, MethodNonSteady), nonSteady);
}

TEST(KeyWalk, DownDiffersFromEnterAroundTheDepths)
{
    struct Case
    {
        F from;
        int method;
        F down;
    } cases[] = {
        {F::Tdep0, MethodJft, F::PkH0},       {F::Tdep0, MethodNonSteady, F::PWL1},
        {F::Tdep1, MethodJft, F::PkH1},       {F::Tdep1, MethodNonSteady, F::PWL1},
        {F::PkH0, MethodJft, F::PkH2},        {F::PkH1, MethodJft, F::PkH3},
        {F::PkH2, MethodJft, F::PWL1},        {F::PkH3, MethodJft, F::PWL1},
        {F::Kyoukai1, MethodJft, F::FirstTime}, {F::Kaiki, MethodJft, F::Kten0},
        {F::Kten0, MethodJft, F::Kten1},      {F::Kten1, MethodJft, F::Kaiki},
    };
    // Down steps two fields ahead through the paired depth and packer fields (Tdep0 to PkH0, PkH0
    // to PkH2) and on to PWL1 once past them or when the method has no packers; Kaiki, Kten0 and
    // Kten1 go round among themselves.
    for (const Case &c : cases)
        EXPECT_EQ(WalkTarget(c.from, WalkKey::Down, false, c.method), c.down) << int(c.from) << " method " << c.method;
}

TEST(KeyWalk, UpGoesBack)
{
    struct Case
    {
        F from;
        int method;
        F up;
    } cases[] = {
        {F::Sikenbi, MethodJft, F::WName1}, {F::Tdep1, MethodJft, F::PWL5},
        {F::PkH1, MethodJft, F::Tdep1},     {F::PWL1, MethodJft, F::PkH0},
        {F::PWL1, MethodNonSteady, F::Tdep0}, {F::Kaiki, MethodJft, F::LastLevel},
        {F::Kten0, MethodJft, F::Kaiki},    {F::Kyoukai0, MethodJft, F::PWL8},
    };
    // Up goes back the same way: PWL1 returns to PkH0 under JFT but to Tdep0 under the non-steady
    // method, and Kaiki returns to LastLevel.
    for (const Case &c : cases)
        EXPECT_EQ(WalkTarget(c.from, WalkKey::Up, false, c.method), c.up) << int(c.from);
}

TEST(KeyWalk, ComboArrowsNeedShift)
{
    for (F combo : {F::WName0, F::WName1, F::Sikensya}) {
        EXPECT_TRUE(IsComboField(combo));
        // Without Shift an arrow on a combo field gives no target, while Enter still moves on.
        EXPECT_FALSE(WalkTarget(combo, WalkKey::Down, false, MethodJft).has_value());
        EXPECT_FALSE(WalkTarget(combo, WalkKey::Up, false, MethodJft).has_value());
        EXPECT_TRUE(WalkTarget(combo, WalkKey::Enter, false, MethodJft).has_value());
    }
    // With Shift, Up from the first field goes round to LastLevel.
    EXPECT_EQ(WalkTarget(F::WName0, WalkKey::Up, true, MethodJft), F::LastLevel);
    EXPECT_EQ(WalkTarget(F::Sikensya, WalkKey::Up, true, MethodJft), F::Sikenbi);
    EXPECT_EQ(WalkTarget(F::Sikensya, WalkKey::Down, true, MethodJft), F::PWL5);
    // Text boxes take the arrows with or without Shift.
    EXPECT_EQ(WalkTarget(F::Jikoku, WalkKey::Down, false, MethodJft), F::Sikensya);
}

TEST(KeyWalk, EnterInTheRegressionBoxStays)
{
    // Enter keeps the cursor in the regression box: Kaiki stays put and Kten1 returns to Kaiki.
    EXPECT_EQ(WalkTarget(F::Kaiki, WalkKey::Enter, false, MethodJft), F::Kaiki);
    EXPECT_EQ(WalkTarget(F::Kten1, WalkKey::Enter, false, MethodJft), F::Kaiki);
}
