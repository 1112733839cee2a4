/*
 * Lays out a test sheet once per load. grid fixes the column and row positions in millimetres, the
 * row pitch and the rows per page for the style and method. LayoutSheet then derives the reading
 * count and page count and fills the SheetTextTable with header texts and the style's labels and
 * formatted record values. The drawers later read cells through at(). at() answers any column and
 * row, returning a shared empty string outside the table, so a drawer may ask for cells its style
 * never sets. firstReading and lastReading split the readings into pages of rowsPerPage.
 */
#include "sheetlayout.h"

#include "core/numberformat.h"
#include "core/textfile.h"
#include "core/testrecord.h"

#include <cmath>

namespace aquivo {

// Out-of-range reads return one function-static empty string, which lives for the whole run, so
// the returned reference never dangles.
const QString &SheetTextTable::at(int column, int row) const
{
    static const QString empty;
    if (column < 0 || column >= Columns || row < 0 || row >= Rows)
        return empty;
    return m_cells[column][row];
}

void SheetTextTable::set(int column, int row, const QString &text)
{
    // Writes outside the 11 × 17 table are dropped without a message. Each stored text passes
    // through OneLineText first.
    if (column >= 0 && column < Columns && row >= 0 && row < Rows)
        m_cells[column][row] = OneLineText(text);
}

// With 29 rows per page, page 1 starts at reading 1 and page 2 at reading 30.
int SheetLayout::firstReading(int page) const
{
    return (page - 1) * rowsPerPage + 1;
}

// The last page is cut at readingCount. With 40 readings and 29 per page, page 2 ends at min(58,
// 40) = 40.
int SheetLayout::lastReading(int page) const
{
    return std::min(page * int(rowsPerPage), int(readingCount));
}

// For page 2 of 3 this gives "2/3"; a pageCount of 0 or 1 gives no label.
QString PageLabel(int page, int pageCount)
{
    if (pageCount <= 1)
        return QString();
    return FormatValue(page, u"0") + QLatin1Char('/') + FormatValue(pageCount, u"0");
}

namespace {

QString fixed(float v, const char16_t *pattern)
{
    return FormatValue(v, QStringView(pattern));
}

// Both ends carry two decimals and are joined by a wave dash, as in a depth range.
QString range(float a, float b)
{
    return fixed(a, u"0.00") + QStringLiteral("～") + fixed(b, u"0.00");
}

// The absolute difference, so the two depths may be stored in either order.
float distance(float a, float b)
{
    return std::fabs(b - a);
}

// Cells fill from column 1 rightwards, so a nine-text row lays out three label, unit and value
// triples in columns 1..9.
void setRow(SheetTextTable &t, int row, std::initializer_list<QString> cells)
{
    int column = 1;
    for (const QString &c : cells)
        t.set(column++, row, c);
}

// Fills X and Y in millimetres from the sheet origin. JGS2003 returns early with its own rows, and
// the two older styles share the code after it.
void grid(SheetLayout &l, int style, int method)
{
    const float p = style == StyleJgs2003 ? 4.7f : 5.8f;
    l.rowPitch = p;
    auto &X = l.X;
    auto &Y = l.Y;
    X[0] = 0;
    X[1] = 20;
    X[2] = 33;
    X[3] = 40;
    X[4] = 60;
    Y[0] = 0;
    Y[1] = 10;
    Y[2] = 20;
    Y[3] = 30;
    if (style == StyleJgs2003) {
        X[5] = 78;
        X[6] = 65;
        X[7] = 99;
        X[8] = 145;
        X[9] = 144;
        X[10] = 178;
        // X(11)..X(13) cut X(4)..X(10) into quarters: with X(4) = 60 and X(10) = 178 they fall at
        // 89.5, 119 and 148.5.
        X[11] = X[4] + (X[10] - X[4]) / 4;
        X[12] = X[4] + (X[10] - X[4]) / 2;
        X[13] = X[4] + 3 * (X[10] - X[4]) / 4;
        l.secondRowPitch = 4.5f;
        // 31.5 is seven rows of secondRowPitch 4.5, the seven header-table rows jgs2003Frame
        // rules.
        Y[4] = Y[3] + 31.5f;
        Y[5] = Y[4] + 18.5f;
        Y[6] = Y[4] + 9.5f;
        if (method == MethodJft) {
            l.rowsPerPage = 29;
            Y[7] = Y[6] + 50;
            Y[8] = Y[7] + 18;
            Y[9] = Y[8] + 65;
        } else {
            l.rowsPerPage = 26;
            Y[7] = Y[6] + 40;
            Y[8] = Y[7] + 18;
            Y[9] = Y[8] + 60;
        }
        // Y(5) = 30 + 31.5 + 18.5 = 80. For JFT, Y(10) = 80 + 29 × 4.7 = 216.3, Y(11) = 244.5 and
        // Y(12) = 269.0. For the other method, 26 rows give Y(10) = 202.2, Y(11) = 230.4 and Y(12)
        // = 268.4. The taller bottom cell makes both sheets end near the same height.
        Y[10] = Y[5] + l.rowsPerPage * p;
        Y[11] = Y[10] + 6 * p;
        Y[12] = Y[11] + (method == MethodJft ? 24.5f : 38.0f);
        return;
    }
    X[9] = 153;
    X[10] = 180;
    X[7] = 120;
    X[8] = 147;
    // At the older pitch 5.8, Y(4) = 30 + 23.2 = 53.2.
    Y[4] = Y[3] + 4 * p;
    if (style == StyleJgs1995) {
        l.rowsPerPage = 29;
        X[5] = 80;
        X[6] = 93;
        Y[5] = Y[4] + 11.8f;
        Y[6] = Y[4] + 14;
        Y[7] = Y[6] + 50;
        Y[8] = Y[7] + 18;
        Y[9] = Y[8] + 80;
    } else {
        l.rowsPerPage = 30;
        X[5] = 65;
        X[6] = 93;
        X[11] = 165;
        Y[5] = Y[4] + 11.8f;
        Y[6] = Y[4] + 73;
        Y[7] = Y[6] + 25;
        Y[8] = Y[7] + 11;
        Y[9] = Y[8] + 60;
    }
    // Both older styles rule 29 rows, although the basic one fills 30.
    Y[10] = Y[5] + 29 * p;
    Y[11] = Y[10] + 31;
}

// Sets the header rows 0 to 2. The standard name and title are set only for the three known
// styles, and the others leave row 0 empty.
void headerTexts(SheetTextTable &t, const TestRecord &r, int method, int style)
{
    if (style >= StyleBasic && style <= StyleJgs2003) {
        t.set(1, 0, texts::standardName(method, style));
        t.set(2, 0, texts::sheetTitle(method, style));
    }
    t.set(1, 1, QStringLiteral("調査件名"));
    t.set(2, 1, r.SurveyName);
    t.set(3, 1, QStringLiteral("試験年月日"));
    t.set(4, 1, r.TestDate);
    // The basic style's site label is the short one. JGS1995 and JGS2003 use the longer one, which
    // is why jgs2003Header starts the site value at X(2).
    t.set(1, 2, style == StyleBasic ? QStringLiteral("地点番号") : QStringLiteral("地点番号　(地盤高)"));
    t.set(2, 2, r.SiteNo);
    t.set(3, 2, QStringLiteral("試　験　者"));
    t.set(4, 2, r.Tester);
}

// Texts for the basic and JGS1995 sheets, in centimetres. The record's lengths, diameters and
// level are multiplied by 100 here, while jgs2003Texts prints the same fields unchanged with metre
// units.
void olderStyleTexts(SheetTextTable &t, const TestRecord &r, int method)
{
    const QString length = fixed(distance(r.SectionDepth[0], r.SectionDepth[1]) * 100, u"0.0");
    const QString hole = fixed(r.HoleDiameter * 100, u"0.0");
    const QString de = fixed(r.EquivDiameter * 100, u"0.00");
    const QString h0 = fixed(r.EquilibriumLevel * 100, u"0.0");
    const QString aquifer = texts::aquiferWord(r.AquiferCase);
    // The JFT method and the non-steady method fill rows 3 to 6 with different items, while rows 7
    // to 9 hold the reading-column headings.
    if (method == MethodJft) {
        setRow(t, 3, {QStringLiteral("試　験　区　間"), QStringLiteral("ｍ"), range(r.SectionDepth[0], r.SectionDepth[1]),
                      QStringLiteral("パッカーの位置"), QStringLiteral("ｍ"), range(r.PackerDepth[0], r.PackerDepth[1]),
                      QStringLiteral("パッカーの種類"), QString(), texts::packerWord(r.PackerType)});
        setRow(t, 4, {QStringLiteral("トリップバルブの位置"), QStringLiteral("ｍ"), fixed(r.RefPointDepth, u"0.00"),
                      QStringLiteral("試験区間の長さ"), QStringLiteral("Ｌ cm"), length,
                      QStringLiteral("試験区間孔の直径"), QStringLiteral("Ｄ cm"), hole});
        setRow(t, 5, {QStringLiteral("測定管の有効内径"), QStringLiteral("ｄ cm"), de,
                      QStringLiteral("平　衡　水　位"), QStringLiteral("h0 cm"), h0,
                      QStringLiteral("天　　　　　候"), QString(), r.Weather});
        setRow(t, 6, {QStringLiteral("帯 水 層 区 分"), QString(), aquifer,
                      QStringLiteral("log s～t曲線の"), QStringLiteral("ｍ /s"), r.GradientText,
                      QStringLiteral("透　水　係　数"), QStringLiteral("ｋcm/s"), r.KText});
        t.set(2, 7, QStringLiteral("基準点からの"));
        t.set(2, 8, QStringLiteral("上昇水位　ｈ"));
        t.set(3, 7, QStringLiteral("平衡水位との"));
        t.set(4, 7, QStringLiteral("上昇水位ｈ"));
    } else {
        setRow(t, 3, {QStringLiteral("試　験　方　法"), QString(), texts::wayWord(r.PackerType),
                      QStringLiteral("試験開始時間"), QString(), r.TestTime,
                      QStringLiteral("天　　　　候"), QString(), r.Weather});
        setRow(t, 4, {QStringLiteral("試　験　区　間"), QStringLiteral("ｍ"), range(r.SectionDepth[0], r.SectionDepth[1]),
                      QStringLiteral("試験区間の長さ"), QStringLiteral("Ｌ cm"), length,
                      QStringLiteral("試験区間の直径"), QStringLiteral("Ｄ cm"), hole});
        setRow(t, 5, {QStringLiteral("測定パイプの内径"), QStringLiteral("ｄ cm"), de,
                      QStringLiteral("地　下　水　位"), QStringLiteral("h0 cm"), h0});
        setRow(t, 6, {QStringLiteral("帯 水 層 区 分"), QString(), aquifer,
                      QStringLiteral("log s～t 曲線の"), QStringLiteral("ｍ /s"), r.GradientText,
                      QStringLiteral("透　水　係　数"), QStringLiteral("ｋcm/s"), r.KText});
        t.set(2, 7, QStringLiteral("孔内水位　ｈ"));
        t.set(3, 7, QStringLiteral("地下水位との"));
        t.set(4, 7, QStringLiteral("孔内水位ｈ"));
    }
    // Labels common to both methods, including the gradient heading in column 10.
    t.set(10, 6, QStringLiteral("直線部の勾配"));
    t.set(1, 7, QStringLiteral("経過時間　ｔ"));
    t.set(1, 9, QStringLiteral("ｓ"));
    t.set(2, 9, QStringLiteral("cm"));
    t.set(3, 8, QStringLiteral("水　位　差ｓ"));
    t.set(3, 9, QStringLiteral("cm"));
    t.set(5, 7, QStringLiteral("(cm)"));
    t.set(4, 8, QStringLiteral("水位差ｓ"));
    t.set(5, 8, QStringLiteral("(cm)"));
}

// Texts for the JGS2003 sheet, in metres: rows 3 to 9 hold three label, unit and value triples,
// rows 10 to 12 the reading headings and rows 13 to 16 the result labels.
void jgs2003Texts(SheetTextTable &t, const TestRecord &r, int method)
{
    const QString length = fixed(distance(r.SectionDepth[0], r.SectionDepth[1]), u"0.00");
    // The starting difference is |RefPointDepth - EquilibriumLevel| with three decimals.
    const QString startDifference = fixed(distance(r.RefPointDepth, r.EquilibriumLevel), u"0.000");
    if (method == MethodJft) {
        setRow(t, 3, {QStringLiteral("試験区間の深さ"), QStringLiteral("GL ｍ"), range(r.SectionDepth[0], r.SectionDepth[1]),
                      QStringLiteral("天　　　　　候"), QString(), r.Weather});
        setRow(t, 4, {QStringLiteral("試験区間の長さ"), QStringLiteral("Ｌ ｍ"), length,
                      QStringLiteral("試験区間の孔径"), QStringLiteral("Ｄ ｍ"), fixed(r.HoleDiameter, u"0.000")});
        setRow(t, 5, {QStringLiteral("試験区間の地質状況"), QString(), r.Geology,
                      QStringLiteral("パッカーの種類"), QString(), QStringLiteral("シングル・ダブル")});
        setRow(t, 6, {QStringLiteral("孔　内　水　位"), QStringLiteral("GL ｍ"), fixed(r.BoreholeLevel, u"0.00"),
                      QStringLiteral("上部パッカーの設置深さ"), QStringLiteral("GL ｍ"), range(r.PackerDepth[0], r.PackerDepth[1])});
        setRow(t, 7, {QStringLiteral("試験区間内の平衡水位"), QStringLiteral("h0 GL ｍ"), fixed(r.EquilibriumLevel, u"0.00"),
                      QStringLiteral("下部パッカーの設置深さ"), QStringLiteral("GL ｍ"),
                      r.PackerType == 1 ? range(r.PackerDepth[2], r.PackerDepth[3]) : QString()});
        setRow(t, 8, {QStringLiteral("水位測定管の有効内径"), QStringLiteral("de ｍ"), fixed(r.EquivDiameter, u"0.000"),
                      QStringLiteral("トリップバルブの設置深さ"), QStringLiteral("GL ｍ"), fixed(r.RefPointDepth, u"0.00")});
        setRow(t, 9, {QStringLiteral("試験開始水位差"), QStringLiteral("sp ｍ"), startDifference,
                      QStringLiteral("水圧計の設置深さ"), QStringLiteral("GL ｍ"),
                      r.GaugeDepth == 0 ? QString() : fixed(r.GaugeDepth, u"0.00")});
    } else {
        setRow(t, 3, {QStringLiteral("試　験　方　法"), QString(), QStringLiteral("汲上げ(回復)／投入"),
                      QStringLiteral("天　　　　　候"), QString(), r.Weather});
        setRow(t, 4, {QStringLiteral("試験区間の深さ"), QStringLiteral("GL ｍ"), range(r.SectionDepth[0], r.SectionDepth[1]),
                      QStringLiteral("管 口 の 高 さ"), QStringLiteral("GL ｍ"), fixed(r.GaugeDepth, u"0.00")});
        setRow(t, 5, {QStringLiteral("試験区間の長さ"), QStringLiteral("Ｌ ｍ"), length,
                      QStringLiteral("上 部 隔 離 長"), QStringLiteral("Ｌ1' ｍ"), r.BoundaryDistance[0]});
        setRow(t, 6, {QStringLiteral("平衡水位測定"), QString(), QStringLiteral("試験前／試験後"),
                      QStringLiteral("下 部 隔 離 長"), QStringLiteral("Ｌ2' ｍ"), r.BoundaryDistance[1]});
        setRow(t, 7, {QStringLiteral("平　衡　水　位"), QStringLiteral("h0 GL ｍ"), fixed(r.EquilibriumLevel, u"0.00"),
                      QStringLiteral("試験区間の孔径"), QStringLiteral("Ｄ ｍ"), fixed(r.HoleDiameter, u"0.000")});
        setRow(t, 8, {QStringLiteral("試験開始水位差"), QStringLiteral("sp ｍ"), startDifference,
                      QStringLiteral("測定パイプの内径"), QStringLiteral("d ｍ"), fixed(r.PipeDiameter, u"0.000")});
        // Row 9's first triple is left empty for this method.
        setRow(t, 9, {QString(), QString(), QString(),
                      QStringLiteral("等　価　内　径"), QStringLiteral("de ｍ"), fixed(r.EquivDiameter, u"0.000")});
    }
    // Columns 1 to 3 of rows 10 to 12 are the three heading lines that readingHeadings prints over
    // each reading column.
    t.set(1, 10, QStringLiteral("経過時間"));
    t.set(1, 11, QStringLiteral("ｔ"));
    t.set(1, 12, QStringLiteral("ｓ"));
    t.set(2, 10, QStringLiteral("水位測定管内"));
    t.set(2, 11, QStringLiteral("水位　ｈ"));
    t.set(2, 12, QStringLiteral("ＧＬ　ｍ"));
    t.set(3, 10, QStringLiteral("水位差ｓ"));
    t.set(3, 11, QStringLiteral("(=h0-h)"));
    t.set(3, 12, QStringLiteral("ｍ"));
    t.set(4, 10, QStringLiteral("管内水位ｈ"));
    t.set(5, 10, QStringLiteral("(ｍ)"));
    t.set(4, 11, QStringLiteral("水位差ｓ"));
    t.set(5, 11, QStringLiteral("(ｍ)"));
    t.set(4, 12, QStringLiteral("試　験　結　果"));
    // Each of rows 13 to 16 repeats the same column 1 label beside its own t1, t2, s1 or s2 label
    // in column 2.
    for (int j = 13; j <= 16; ++j)
        t.set(1, j, QStringLiteral("直線上の点座標"));
    t.set(2, 13, QStringLiteral("t1　 s"));
    t.set(2, 14, QStringLiteral("t2　 s"));
    t.set(2, 15, QStringLiteral("s1　ｍ"));
    t.set(2, 16, QStringLiteral("s2　ｍ"));
    t.set(3, 13, QStringLiteral("直線勾配 ａ"));
    t.set(4, 13, QStringLiteral("1/s"));
    t.set(5, 13, QStringLiteral("透水係数 ｋ"));
    t.set(6, 13, QStringLiteral("m/s"));
}

} // namespace

// Builds the layout a load keeps for preview and print.
SheetLayout LayoutSheet(const TestRecord &r, int style)
{
    SheetLayout l;
    const bool known = style >= StyleBasic && style <= StyleJgs2003;
    // A style outside basic..JGS2003 is drawn as basic, and any method other than JFT is laid out
    // as non-steady.
    l.drawStyle = std::int16_t(known ? style : StyleBasic);
    l.method = r.TestMethod == MethodJft ? MethodJft : MethodNonSteady;
    grid(l, l.drawStyle, l.method);

    // At least one reading is counted, so a record with none still gets one page. With 29 rows per
    // page, 58 readings give (57 / 29) + 1 = 2 pages and 59 give 3.
    const int n = std::max(1, r.readingRows());
    l.readingCount = std::int16_t(n);
    l.pageCount = std::int16_t((n - 1) / l.rowsPerPage + 1);

    // The header gets the raw style, so an unknown style has its row 0 left empty even though it
    // draws as basic.
    headerTexts(l.texts, r, l.method, style);
    if (style == StyleJgs2003)
        jgs2003Texts(l.texts, r, l.method);
    else if (known)
        olderStyleTexts(l.texts, r, l.method);
    return l;
}

} // namespace aquivo
