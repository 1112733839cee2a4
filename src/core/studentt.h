#pragma once

namespace aquivo {

// The regularized incomplete beta function I_x(a, b) for a, b > 0 and x in
// [0, 1]. y = 1 - x is passed as well, so that x close to 1 keeps its
// digits (y is taken as the exact complement).
double RegularizedBeta(double x, double y, double a, double b);

// The two-sided tail of Student's t with df degrees of freedom: the
// probability that |T| exceeds t (t >= 0).
double StudentTTwoSidedTail(double t, double df);

// The quantile q with P(|T| > q) = alpha for Student's t with df > 0
// degrees of freedom and 0 < alpha < 1; NaN outside that domain.
double StudentTQuantileTwoSided(double alpha, double df);

// The quantile z of the standard normal with P(Z > z) = upper, for
// 0 < upper < 1; NaN outside that domain.
double NormalQuantileUpper(double upper);

} // namespace aquivo
