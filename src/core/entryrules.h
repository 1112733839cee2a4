#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace aquivo {

struct TestRecord;

// The date box accepts what reads as a real calendar date: year/month/day
// with "/", "-" or "." between, or 年月日.
bool IsValidTestDate(const QString &text);

// The regression point count typed into TxbKaiki: accepted from 3 up,
// rounded to an integer.
std::optional<std::int16_t> AcceptRegressionPoints(const QString &text);

// Stores the number typed into calculation-point box k (0 or 1), so the
// record holds what the box shows even while the other box is still being
// changed. True when the pair is then a range the fit can use: first above
// 0 and below last, last within the readings. An empty text, or a number
// that does not fit 16 bits, stores nothing and gives false.
bool StoreCalcPoint(TestRecord &record, int box, const QString &text);

// True when the analysis cannot use the named reading: 0 or beyond the
// last reading, or a reading whose water-level difference is 0.
bool CalcPointUnusable(const TestRecord &record, int reading);

// The aquifer case from the boundary distances and D: 0 ("L'/D＜4") when
// both |L'/D| are below 4, else 1. nullopt when D is 0 or a distance is
// empty.
std::optional<std::int16_t> ChooseAquiferCase(const TestRecord &record);

} // namespace aquivo
