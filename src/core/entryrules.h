#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace aquivo {

struct TestRecord;

struct DateEntry
{
    bool ok = false;
    QString date;  // "yyyy/m/d" when ok
    QString error; // Japanese reason when refused
};

// The test date as engineers write it: 2024/10/15, 2024年10月15日, an era
// year (令和6年10月15日, R6/10/15, H30.1.5, 元年), full-width digits. A date
// that does not exist, or that lies outside its era, is refused with the
// reason.
DateEntry ReadTestDate(const QString &text);
inline bool IsValidTestDate(const QString &text) { return ReadTestDate(text).ok; }

struct NumberEntry
{
    bool ok = false;
    double value = 0; // when ok
    QString error;    // Japanese reason when refused
};

// A typed number: wholly a number (full-width digits and point allowed) or
// empty, which reads as 0. Anything else is refused rather than read by its
// leading digits; a comma is named, since it is neither a point nor a
// thousands separator here.
NumberEntry ReadNumberEntry(QStringView text);

// The regression point count typed into TxbKaiki: accepted from 3 up,
// rounded to an integer.
std::optional<std::int16_t> AcceptRegressionPoints(const QString &text);

// The regression choices, as the check boxes and boxes of the window make
// them. The window refills its controls from the record afterwards.
// 自動計算: on, the fit chooses its range from reading 1; off, the user's
// points are used.
void SetAutoCalc(TestRecord &record, bool on);
// 解析不能: on, no range (points 0 and 0) and no automatic calculation; off,
// back to automatic calculation.
void SetAnalysisImpossible(TestRecord &record, bool on);
// An accepted regression point count turns automatic calculation on.
// False when the text is not accepted and nothing changed.
bool SetRegressionPoints(TestRecord &record, const QString &text);
// The groundwater-pressure test's upper packer ends at the section top.
// True when the packer moved.
bool FollowSectionTop(TestRecord &record);
// The range chosen elsewhere (the diagnostics window): both points stored,
// automatic calculation and the impossible state off. True when the fit
// can use the range.
bool SetCalcRange(TestRecord &record, int first, int last);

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
