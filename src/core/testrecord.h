#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace aquivo {

// Test methods.
enum : std::int16_t { MethodJft = 0, MethodNonSteady = 1 };
// Data sheet styles.
enum : std::int16_t { StyleBasic = 0, StyleJgs1995 = 1, StyleJgs2003 = 2 };

constexpr int DefaultMaxData = 500;

// Why the last fit left k empty.
enum class FitStop : std::int8_t {
    None,               // k was computed
    NotRun,             // no fit has run on the record
    MarkedImpossible,   // the user marked the test 解析不能
    TooManyPoints,      // more usable readings than the fit holds
    TooFewPoints,       // fewer usable readings than the regression points (or 2)
    EmptyRange,         // a manual range of fewer than two points
    EqualTimes,         // all times of the range (or of a scanned window) equal
    EqualHeads,         // all s of the range (or of a scanned window) equal
    ZeroGradient,       // a flat line
    ZeroSectionLength,  // L = 0
    ShapeNotAboveOne,   // B·L/D at or below 1: its logarithm is not positive
    ZeroEquivDiameter,  // de = 0
    OutOfRange,         // the gradient or k beyond what a number holds
};

// The one record of the test being edited, analysed and written.
// Field names follow the file and sheet vocabulary of the program.
struct TestRecord
{
    // Header
    QString SurveyName;
    QString SiteNo;
    std::int16_t TestMethod = MethodNonSteady;
    QString TestDate;
    QString TestTime;
    QString Tester;

    // Conditions (metres, GL downward)
    std::array<float, 2> SectionDepth{};
    std::array<float, 4> PackerDepth{};
    std::int16_t PackerType = 0;
    float RefPointDepth = 0;
    float HoleDiameter = 0.066f;
    float PipeDiameter = 0.080f;
    float EquilibriumLevel = 0;
    QString Weather;
    float SectionLength = 0;
    std::int16_t AquiferCase = 1;
    std::int16_t RegressionPoints = 4;
    std::int16_t AutoCalc = 1;
    QString Remarks;
    std::array<std::int16_t, 2> CalcPoint{1, 5};

    // Results of the analysis
    float Intercept = 0;
    float Slope = 0;
    float Correlation = 0;
    float FitLogS1 = 0;
    float FitLogS2 = 0;
    float FitT2 = 0;
    float FitT1 = 0;
    QString KMantissa;
    QString KExponent;
    QString KText;
    QString GradientText;
    QString GradientMantissa;
    QString GradientExponent;
    // What the last fit computed; a result it did not reach is shown empty
    // (the gradient and k texts are emptied instead).
    bool HasCorrelation = false; // Correlation
    bool HasFittedRange = false; // the line, FitT1..FitLogS2 and, in automatic mode, CalcPoint
    FitStop FitStopped = FitStop::NotRun;

    float EquivDiameter = 0.080f;
    QString Geology;
    float BoreholeLevel = 0;
    float GaugeDepth = 0;
    std::int16_t EquilibriumTiming = 0;
    std::array<QString, 2> BoundaryDistance;

    // Readings: rows 0..MaxData, row 0 unused.
    std::int16_t ReadingCount = 1;
    std::vector<float> ElapsedTime = std::vector<float>(DefaultMaxData + 1, 0.0f);
    std::vector<std::array<float, 2>> Level =
        std::vector<std::array<float, 2>>(DefaultMaxData + 1, {0.0f, 0.0f});

    // Run state kept beside the record.
    std::int16_t ChangeFlag = 0;
    std::int16_t AnalysisLock = 0;
    QString DocumentTitle = QStringLiteral("新規データ");
    QString OpenPath;
    QString SavePath;

    int maxData() const { return int(ElapsedTime.size()) - 1; }
    // A fitted range the last fit found: calculation points that are not
    // the analysis-impossible 0 and a line fitted over them.
    bool fittedRangeFound() const { return CalcPoint[0] != 0 && HasFittedRange; }
    // The readings to go through: ReadingCount, kept within the table.
    int readingRows() const { return ReadingCount < 0 ? 0 : ReadingCount > maxData() ? maxData() : ReadingCount; }
    // Empties the reading table and sizes it for maxData readings.
    void createReadingTable(int maxData);
    // The last row holding a typed time or level (0 when none), or the
    // reading count when that is further down.
    int lastRowInUse() const;
    // Sizes the table for maxData readings keeping every row that fits;
    // rows beyond it are dropped and the count is kept within the table.
    void resizeReadingTable(int maxData);
    void clearResults();
};

// Held while a window fills its controls from the record: the change
// handling that filling fires neither analyses nor redraws.
class AnalysisLockGuard
{
public:
    explicit AnalysisLockGuard(TestRecord &record) : m_record(record), m_before(record.AnalysisLock)
    {
        record.AnalysisLock = 1;
    }
    ~AnalysisLockGuard() { m_record.AnalysisLock = m_before; }
    AnalysisLockGuard(const AnalysisLockGuard &) = delete;
    AnalysisLockGuard &operator=(const AnalysisLockGuard &) = delete;

private:
    TestRecord &m_record;
    std::int16_t m_before;
};

// What the user edits: header, conditions, regression choices and the
// readings. The method, the results, s and the run state are not inputs.
bool SameInputs(const TestRecord &a, const TestRecord &b);
// Puts the inputs of `from` into `into`; the rest of `into` stays.
void CopyInputs(TestRecord &into, const TestRecord &from);

// Puts the record into the state of a new test. Survey name, site number,
// method, packer type and equilibrium timing are kept.
void ResetToNewTest(TestRecord &record, int maxData, const QDate &today = QDate::currentDate());

// Fixed texts shared by the window, the sheets and the exchange document.
namespace texts {
QString methodName(int testMethod);
QString sheetTitle(int testMethod, int sheetStyle);
QString aquiferWord(int aquiferCase);
QString aquiferCaseName(int aquiferCase);
QString packerWord(int value);
QString wayWord(int value);
QString testWayWord(int value);
QString timingWord(int value);
QString standardName(int testMethod, int sheetStyle);
} // namespace texts

} // namespace aquivo
