#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace aquivo {

struct ExchangeSettings;
struct TestRecord;

// Why the delivery checkers refuse a character.
enum class ForbiddenKind {
    HalfWidthKatakana, // 半角カタカナ
    StrayByte,         // a single byte no character of Shift_JIS, kept from a file
    UserDefined,       // 外字: the private use area, where Windows keeps its user-defined characters
    MachineDependent,  // 機種依存文字: the Windows extension rows of code page 932 (①, Ⅰ, ㈱, 髙)
    NotShiftJis,       // a character code page 932 cannot hold at all
};

bool IsHalfWidthKatakana(char32_t c);
// A character an electronic delivery may not hold: one the exchange
// document writes as a character reference (outside JIS X 0208 and ASCII),
// or a half-width katakana.
bool IsDeliveryForbidden(char32_t c);
ForbiddenKind ForbiddenKindOf(char32_t c);

struct DeliveryFinding
{
    QString field; // the label of the field in its window
    char32_t character = 0;
    ForbiddenKind kind = ForbiddenKind::NotShiftJis;

    bool operator==(const DeliveryFinding &) const = default;
};

// The forbidden characters of one text, each once, in the order met.
QList<DeliveryFinding> CheckDeliveryText(const QString &field, QStringView text);

// Checks only what the exchange document takes.
constexpr int NoSheet = -1;

// Every text the exchange document and, unless sheetStyle is NoSheet, the
// data sheet in that style take from the test and from the exchange
// settings: the test's fields first, in the order of the main window, then
// the settings in the order of their window.
QList<DeliveryFinding> CheckDeliveryTexts(const TestRecord &record, const ExchangeSettings &settings,
                                          int sheetStyle);
// The same in two parts: the test's own texts and its site name, and the
// settings' texts, which all tests of one borehole share.
QList<DeliveryFinding> CheckDeliveryTestTexts(const TestRecord &record, const ExchangeSettings &settings, int sheetStyle);
QList<DeliveryFinding> CheckDeliverySettingsTexts(const ExchangeSettings &settings, int testMethod);

// "調査件名: ① (U+2460 機種依存文字)"
QString DeliveryFindingText(const DeliveryFinding &finding);

// Electronic delivery names a test's files TSnnnmmm: nnn the sample, 000
// for an in-situ test, mmm the test from 001.
constexpr int MaxDeliveryNumber = 999;
QString DeliveryName(int number);
// The document type the exchange document of a test method refers to.
QString DeliveryDtd(int testMethod);

} // namespace aquivo
