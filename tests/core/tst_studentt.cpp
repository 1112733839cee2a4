#include "core/studentt.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace aquivo;

namespace {

// Two-sided 95 % quantiles, from tests/core/diagnostics_expected.py
// (bisection on a Simpson integration of the t density, plain python3);
// they agree with the printed tables to every digit those give.
struct Quantile
{
    double df;
    double q;
};
const Quantile kQuantiles[] = {
    {1, 12.706204736173}, {2, 4.302652729749}, {3, 3.182446305284},  {5, 2.570581835636},
    {10, 2.228138851986}, {30, 2.042272456301}, {100, 1.983971518524},
};

TEST(StudentT, QuantilesAgainstIndependentValues)
{
    for (const Quantile &c : kQuantiles)
        EXPECT_NEAR(StudentTQuantileTwoSided(0.05, c.df), c.q, 1e-9 * c.q) << "df " << c.df;
}

TEST(StudentT, LargeDegreesOfFreedomApproachTheNormal)
{
    // 1.959963984540 is the normal quantile; df 1e6 lies within 1e-5 of it.
    EXPECT_NEAR(StudentTQuantileTwoSided(0.05, 1e6), 1.959963984540, 1e-5);
    EXPECT_GT(StudentTQuantileTwoSided(0.05, 1e6), 1.959963984540);
}

TEST(StudentT, TailAndQuantileAreInverse)
{
    for (double df : {1.0, 2.5, 7.0, 498.0}) {
        for (double alpha : {0.5, 0.1, 0.05, 0.01, 0.001}) {
            const double q = StudentTQuantileTwoSided(alpha, df);
            EXPECT_NEAR(StudentTTwoSidedTail(q, df), alpha, 1e-12) << df << " " << alpha;
        }
    }
    // df 1 is the Cauchy distribution: P(|T| > 1) = 1/2.
    EXPECT_NEAR(StudentTTwoSidedTail(1, 1), 0.5, 1e-14);
    EXPECT_DOUBLE_EQ(StudentTTwoSidedTail(0, 4), 1.0);
}

TEST(StudentT, RegularizedBetaKnownValues)
{
    // I_x(1, 1) = x; I_x(a, 1) = x^a; I_0.5(a, a) = 1/2.
    EXPECT_NEAR(RegularizedBeta(0.3, 0.7, 1, 1), 0.3, 1e-14);
    EXPECT_NEAR(RegularizedBeta(0.6, 0.4, 3, 1), 0.216, 1e-14);
    EXPECT_NEAR(RegularizedBeta(0.5, 0.5, 40, 40), 0.5, 1e-13);
    EXPECT_DOUBLE_EQ(RegularizedBeta(0, 1, 2, 3), 0.0);
    EXPECT_DOUBLE_EQ(RegularizedBeta(1, 0, 2, 3), 1.0);
}

TEST(StudentT, OutsideTheDomainIsNaN)
{
    EXPECT_TRUE(std::isnan(StudentTQuantileTwoSided(0.05, 0)));
    EXPECT_TRUE(std::isnan(StudentTQuantileTwoSided(0, 3)));
    EXPECT_TRUE(std::isnan(StudentTQuantileTwoSided(1, 3)));
    EXPECT_TRUE(std::isnan(RegularizedBeta(0.5, 0.5, -1, 1)));
}

} // namespace
