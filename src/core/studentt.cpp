#include "studentt.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace aquivo {

namespace {

// The continued fraction of the incomplete beta function (modified Lentz),
// which converges quickly for x < (a + 1) / (a + b + 2).
double betaFraction(double x, double a, double b)
{
    constexpr double tiny = 1e-300;
    constexpr double eps = 1e-16;
    const double qab = a + b;
    const double qap = a + 1;
    const double qam = a - 1;
    double c = 1;
    double d = 1 - qab * x / qap;
    if (std::fabs(d) < tiny)
        d = tiny;
    d = 1 / d;
    double h = d;
    // One modified Lentz step: the new term aa folded into d and c.
    const auto step = [&](double aa) {
        d = 1 + aa * d;
        if (std::fabs(d) < tiny)
            d = tiny;
        c = 1 + aa / c;
        if (std::fabs(c) < tiny)
            c = tiny;
        d = 1 / d;
        return d * c;
    };
    for (int m = 1; m <= 1000; ++m) {
        const int m2 = 2 * m;
        h *= step(m * (b - m) * x / ((qam + m2) * (a + m2)));
        const double del = step(-(a + m) * (qab + m) * x / ((a + m2) * (qap + m2)));
        h *= del;
        if (std::fabs(del - 1) < eps)
            break;
    }
    return h;
}

} // namespace

double RegularizedBeta(double x, double y, double a, double b)
{
    if (!(a > 0) || !(b > 0) || !(x >= 0) || !(y >= 0))
        return std::numeric_limits<double>::quiet_NaN();
    if (x == 0)
        return 0;
    if (y == 0)
        return 1;
    const double logFront =
        std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log(y);
    const double front = std::exp(logFront);
    // The fraction converges on the side of the smaller argument; the other
    // side follows from I_x(a, b) = 1 - I_y(b, a).
    if (x < (a + 1) / (a + b + 2))
        return front * betaFraction(x, a, b) / a;
    return 1 - front * betaFraction(y, b, a) / b;
}

double StudentTTwoSidedTail(double t, double df)
{
    if (!(df > 0) || std::isnan(t))
        return std::numeric_limits<double>::quiet_NaN();
    const double t2 = t * t;
    if (std::isinf(t2))
        return 0;
    // P(|T| > t) = I_{df / (df + t²)}(df / 2, 1 / 2).
    const double denom = df + t2;
    return RegularizedBeta(df / denom, t2 / denom, df / 2, 0.5);
}

double StudentTQuantileTwoSided(double alpha, double df)
{
    if (!(df > 0) || !(alpha > 0) || !(alpha < 1))
        return std::numeric_limits<double>::quiet_NaN();
    // The tail falls as t grows: bracket the root by doubling, then Newton
    // steps on the tail (its slope is twice the density), halving the
    // bracket instead whenever a step would leave it.
    double lo = 0;
    double hi = 1;
    while (StudentTTwoSidedTail(hi, df) > alpha) {
        lo = hi;
        hi *= 2;
        if (hi > 1e300)
            return std::numeric_limits<double>::infinity();
    }
    const double logNorm = std::lgamma((df + 1) / 2) - std::lgamma(df / 2) - 0.5 * std::log(df * std::numbers::pi);
    double t = 0.5 * (lo + hi);
    for (int i = 0; i < 200; ++i) {
        const double excess = StudentTTwoSidedTail(t, df) - alpha;
        if (excess == 0)
            return t;
        if (excess > 0)
            lo = t;
        else
            hi = t;
        const double density = std::exp(logNorm - (df + 1) / 2 * std::log1p(t * t / df));
        double next = t + excess / (2 * density);
        if (!(next > lo && next < hi))
            next = 0.5 * (lo + hi);
        if (std::fabs(next - t) <= 1e-15 * t || next == lo || next == hi)
            return next;
        t = next;
    }
    return t;
}

double NormalQuantileUpper(double upper)
{
    if (!(upper > 0 && upper < 1))
        return std::numeric_limits<double>::quiet_NaN();
    // P(Z > z) = erfc(z / √2) / 2 falls with z: bisection to the last bit.
    double lo = -40, hi = 40;
    for (int i = 0; i < 200 && hi - lo > 1e-15 * std::max(1.0, std::fabs(lo)); ++i) {
        const double mid = (lo + hi) / 2;
        if (std::erfc(mid / std::sqrt(2.0)) / 2 > upper)
            lo = mid;
        else
            hi = mid;
    }
    return (lo + hi) / 2;
}

} // namespace aquivo
