/*
 * Converts option values between the stored settings and the options dialog. OptionValuesOf widens
 * the settings into plain ints and a float. StoreOptionValues narrows them back to 16-bit integers
 * and floats, and OptionValueProblem is the check the caller runs in between, so an out-of-range
 * entry is refused rather than wrapped. FactoryOptionValues reads a freshly restored settings
 * object through the same path. ReadOptionInteger and ReadOptionReal turn the dialog's texts into
 * the values, and ColourNames supplies the colour list entries whose leading number is the index.
 */
#include "optionvalues.h"

#include "numberformat.h"
#include "settings.h"

#include <cmath>
#include <limits>

namespace aquivo {

namespace {

// Frame widths are stored as reals but edited as whole pixels; halves go
// to the even one, as the printed frame takes them.
int wholePixels(float width)
{
    // Under the default rounding mode nearbyint gives 2 for 2.5 and 4 for 3.5, so the result is
    // already whole and the int cast drops nothing.
    return int(std::nearbyint(width));
}

} // namespace

OptionValues OptionValuesOf(const AppSettings &s)
{
    OptionValues v;
    v.MaxData = s.MaxData;
    v.KaisekiFuno = s.KaisekiFuno;
    v.IchiranText1 = s.IchiranText1;
    v.IchiranText2 = s.IchiranText2;
    // Any fraction in a stored frame width is lost here, so a later StoreOptionValues writes back
    // the rounded width.
    v.WakuWidth1 = wholePixels(s.WakuWidth1);
    v.WakuWidth2 = wholePixels(s.WakuWidth2);
    v.GraphLineWid = s.GraphLineWid;
    v.KaikiLineWid = s.KaikiLineWid;
    v.GraphMarkSize = s.GraphMarkSize;
    v.GraphColor = s.GraphColor;
    v.GraphLineCol = s.GraphLineCol;
    v.KaikiLineCol = s.KaikiLineCol;
    return v;
}

OptionValues FactoryOptionValues()
{
    // A local settings object takes the factory set and is read through OptionValuesOf, so factory
    // frame widths get the same rounding as stored ones and the caller's settings stay untouched.
    AppSettings factory;
    factory.restoreFactorySet();
    return OptionValuesOf(factory);
}

void StoreOptionValues(AppSettings &s, const OptionValues &v)
{
    // These casts narrow to 16 bits. MaxData and the widths are kept in range only by an earlier
    // OptionValueProblem returning empty, for example MaxData at most 32767.
    s.MaxData = std::int16_t(v.MaxData);
    s.KaisekiFuno = v.KaisekiFuno;
    s.IchiranText1 = v.IchiranText1;
    s.IchiranText2 = v.IchiranText2;
    s.WakuWidth1 = float(v.WakuWidth1);
    s.WakuWidth2 = float(v.WakuWidth2);
    s.GraphLineWid = std::int16_t(v.GraphLineWid);
    s.KaikiLineWid = std::int16_t(v.KaikiLineWid);
    s.GraphMarkSize = v.GraphMarkSize;
    s.GraphColor = std::int16_t(v.GraphColor);
    s.GraphLineCol = std::int16_t(v.GraphLineCol);
    s.KaikiLineCol = std::int16_t(v.KaikiLineCol);
}

bool PenWidthUsable(double width)
{
    return width >= 1 && width <= MaxPenWidth;
}

bool MarkSizeUsable(float size)
{
    // A mark shown as "0.0" prints nothing.
    return size >= 0.05f && size <= MaxMarkSize;
}

QString OptionValueProblem(const OptionValues &v)
{
    // 32767 is the largest value the 16-bit MaxData setting holds.
    if (v.MaxData < 2 || v.MaxData > 32767)
        return QStringLiteral("「水位データの最大数」は 2 から 32767 までの整数で入力してください。");
    struct Width
    {
        int value;
        const char16_t *name;
    };
    // The order of this array decides which unusable width the message names when several fail.
    const Width widths[] = {
        {v.WakuWidth1, u"枠の細線の太さ"},
        {v.WakuWidth2, u"枠の太線の太さ"},
        {v.GraphLineWid, u"ｈ,logｓ～ｔ曲線の太さ"},
        {v.KaikiLineWid, u"回帰直線の太さ"},
    };
    for (const Width &w : widths) {
        if (!PenWidthUsable(w.value))
            return QStringLiteral("「%1」は 1 以上 %2 以下の整数で入力してください。")
                .arg(QString::fromUtf16(w.name))
                .arg(MaxPenWidth);
    }
    if (!MarkSizeUsable(v.GraphMarkSize))
        return QStringLiteral("「マーク●の大きさ」は 0 より大きく %1 以下の数で入力してください。")
            .arg(FormatValue(MaxMarkSize, u"0.0"));
    // An empty string tells the caller that every checked value is usable.
    return QString();
}

// ReadNumber gives 0 for blank or non-numeric text, which then fails the MaxData and width checks.
// Truncation goes toward zero: "3.9" gives 3 and "-3.9" gives -3. A number such as 1e12 is clamped
// to INT_MAX, so OptionValueProblem still refuses it.
int ReadOptionInteger(const QString &text)
{
    // The integer part of what was typed; beyond the range of int it stays
    // out of range rather than wrapping.
    const double n = std::trunc(ReadNumber(text));
    if (n > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (n < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(n);
}

float ReadOptionReal(const QString &text)
{
    return float(ReadNumber(text));
}

QStringList ColourNames()
{
    // The list position must equal the leading number, because a colour is read back as that
    // number and stored as the index.
    return {
        QStringLiteral("0 黒"),         QStringLiteral("1 青"),          QStringLiteral("2 緑"),
        QStringLiteral("3 シアン"),     QStringLiteral("4 赤"),          QStringLiteral("5 マゼンタ"),
        QStringLiteral("6 黄"),         QStringLiteral("7 白"),          QStringLiteral("8 灰色"),
        QStringLiteral("9 明るい青"),   QStringLiteral("10 明るい緑"),   QStringLiteral("11 明るいシアン"),
        QStringLiteral("12 明るい赤"),  QStringLiteral("13 明るいマゼンタ"), QStringLiteral("14 明るい黄"),
        QStringLiteral("15 明るい白"),
    };
}

} // namespace aquivo
