/*
 * Turns a recorded page into glyphs and words, then reads the gradient's operands t1, t2, s1 and
 * s2, with its mantissa and exponent, from every place the sheet prints them. Each value printed
 * nowhere or printed differently is reported as a problem. The reading and overlap checks work on
 * the PrintedPage that RecordedPage builds. GradientFromOperands recomputes the gradient from what
 * was read, so a test can compare it with the printed mantissa and exponent. Overprinted lists
 * glyphs that cover one another.
 */
#include "sheetchecks.h"

#include "core/numberformat.h"

#include <QMultiMap>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace aquivo::test {

namespace {

const QString kNumber = QStringLiteral("([0-9]+(?:\\.[0-9]+)?)");

bool blank(char32_t c)
{
    // The ideographic space counts as blank too, so full-width spacing splits words the same way
    // an ASCII space does.
    return QChar::isSpace(c) || c == U'\u3000';
}

QRegularExpressionMatch whole(const QString &pattern, const QString &text)
{
    return QRegularExpression(QStringLiteral("^") + pattern + QStringLiteral("$")).match(text);
}

double centreX(const PrintedText &t)
{
    return (t.left + t.right) / 2;
}

double centreY(const PrintedText &t)
{
    return (t.top + t.bottom) / 2;
}

// The word set in line right after base at the same top: an exponent
// after its mantissa.
const PrintedText *inLineAfter(const PrintedPage &page, const PrintedText &base)
{
    for (const PrintedText &t : page.words) {
        // Within 0.3 mm both ways: the candidate's left edge must touch the base's right edge and
        // share its top. The first such word in page order wins.
        if (&t != &base && std::fabs(t.left - base.right) < 0.3 && std::fabs(t.top - base.top) < 0.3)
            return &t;
    }
    return nullptr;
}

// The nearest word after w on its line, up to gap mm on.
const PrintedText *nextOnLine(const PrintedPage &page, const PrintedText &w, double gap = 1.5)
{
    const PrintedText *next = nullptr;
    for (const PrintedText &t : page.words) {
        // A word counts if it starts no more than 0.05 mm before w ends and less than gap mm
        // after, with the same top within 0.3 mm. Of these, the leftmost is kept.
        if (&t != &w && t.left > w.right - 0.05 && t.left < w.right + gap && std::fabs(t.top - w.top) < 0.3
            && (!next || t.left < next->left))
            next = &t;
    }
    return next;
}

// Every place a value is printed, by its name.
class Places
{
public:
    void add(const QString &name, const QString &value, const QString &where) { m_values.insert(name, {value, where}); }

    // The value of name where every place prints it alike.
    QString agreed(const QString &name, QStringList &problems) const
    {
        // The first returned value is the reference. Each other value that differs adds a problem
        // naming both places, so one stray print shows up even when the rest agree.
        const QList<std::pair<QString, QString>> all = m_values.values(name);
        if (all.isEmpty()) {
            problems << name + QStringLiteral(" is printed nowhere");
            return {};
        }
        for (const auto &[value, where] : all) {
            if (value != all.front().first)
                problems << QStringLiteral("%1 reads %2 in %3 but %4 in %5")
                                .arg(name, all.front().first, all.front().second, value, where);
        }
        return all.front().first;
    }

private:
    QMultiMap<QString, std::pair<QString, QString>> m_values;
};

// The operands beside the construction lines: "t1=" with its value after
// it and "s1=" with its value under it, or the coordinate pairs.
void labelOperands(const PrintedPage &page, Places &places)
{
    std::vector<std::pair<double, std::pair<QString, QString>>> pairs;
    for (const PrintedText &t : page.words) {
        // "(t" "," "s)"
        const auto open = whole(QStringLiteral("\\(") + kNumber, t.text);
        // A coordinate pair is printed as three words, an opening "(t", a comma and a closing
        // "s)", each found as the nearest word after the one before.
        const PrintedText *comma = open.hasMatch() ? nextOnLine(page, t) : nullptr;
        const PrintedText *close = comma && comma->text == QLatin1String(",") ? nextOnLine(page, *comma) : nullptr;
        const auto value = close ? whole(kNumber + QStringLiteral("\\)"), close->text) : QRegularExpressionMatch();
        if (value.hasMatch())
            pairs.push_back({open.captured(1).toDouble(), {open.captured(1), value.captured(1)}});
        for (const char *name : {"t1", "t2"}) {
            if (t.text != QLatin1String(name) + QLatin1Char('='))
                continue;
            if (const PrintedText *v = nextOnLine(page, t, 1))
                places.add(QLatin1String(name), v->text, QStringLiteral("the label beside its line"));
        }
        for (const char *name : {"s1", "s2"}) {
            if (t.text != QLatin1String(name) + QLatin1Char('='))
                continue;
            for (const PrintedText &v : page.words) {
                // The value under s1= shares the label's left edge within 0.3 mm and starts within
                // 1 mm below it; every such word is added and checked.
                if (std::fabs(v.left - t.left) < 0.3 && v.top > t.bottom - 0.05 && v.top < t.bottom + 1)
                    places.add(QLatin1String(name), v.text, QStringLiteral("the label under its line"));
            }
        }
    }
    // Pairs are ordered by t so the smaller t becomes t1, and unless exactly two pairs were found
    // none are used. For example, (30, 2.5) and (10, 4.1) give t1 = 10, s1 = 4.1, t2 = 30 and s2 =
    // 2.5.
    std::sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    if (pairs.size() == 2) {
        places.add(QStringLiteral("t1"), pairs[0].second.first, QStringLiteral("the first pair"));
        places.add(QStringLiteral("s1"), pairs[0].second.second, QStringLiteral("the first pair"));
        places.add(QStringLiteral("t2"), pairs[1].second.first, QStringLiteral("the second pair"));
        places.add(QStringLiteral("s2"), pairs[1].second.second, QStringLiteral("the second pair"));
    }
}

// A gradient "1.23×10" with its exponent after it, found by where its
// mantissa stands.
void gradientAt(const PrintedPage &page, const QString &pattern, double left, double right, double top, double bottom,
                const QString &where, Places &places, bool topmost = false)
{
    const PrintedText *found = nullptr;
    for (const PrintedText &t : page.words) {
        if (!whole(pattern, t.text).hasMatch() || centreX(t) < left || centreX(t) > right || centreY(t) < top
            || centreY(t) > bottom)
            continue;
        // Without topmost, the first match in page order is kept; with it, the highest match in
        // the box is kept.
        if (!found || (topmost && t.top < found->top))
            found = &t;
    }
    if (!found)
        return;
    places.add(QStringLiteral("mantissa"), whole(pattern, found->text).captured(1), where);
    const PrintedText *exponent = inLineAfter(page, *found);
    // A mantissa with no exponent beside it adds an empty exponent, which then disagrees with any
    // place that prints one.
    places.add(QStringLiteral("exponent"), exponent ? exponent->text : QString(), where);
}

} // namespace

void PrintedPage::add(const Glyph &glyph, bool newWord)
{
    Glyph g = glyph;
    g.word = -1;
    if (!blank(g.c)) {
        // A non-blank glyph starts a new word when asked, when it is the first glyph, or when it
        // follows a blank; otherwise it widens the current word's box. Blanks are kept as glyphs
        // with word -1 and never join a word.
        if (newWord || glyphs.empty() || glyphs.back().word < 0) {
            words.push_back({g.left, g.top, g.right, g.bottom, QString()});
        } else {
            PrintedText &w = words.back();
            w.left = std::min(w.left, g.left);
            w.top = std::min(w.top, g.top);
            w.right = std::max(w.right, g.right);
            w.bottom = std::max(w.bottom, g.bottom);
        }
        words.back().text += QString::fromUcs4(&g.c, 1);
        g.word = int(words.size()) - 1;
    }
    glyphs.push_back(g);
}

PrintedPage RecordedPage(const RecordingTarget &target)
{
    PrintedPage page;
    for (const RecordingTarget::Text &t : target.texts) {
        double x = t.left;
        bool first = true;
        for (const char32_t c : t.text.toUcs4()) {
            const double w = RecordingTarget::widthOf(QString::fromUcs4(&c, 1), t.points);
            // Each text's first glyph starts a new word, so two texts drawn touching stay separate
            // words. x advances by each glyph's own width, which matches widthOf for the whole
            // text.
            page.add({x, t.top, x + w, t.bottom(), c, -1}, first);
            first = false;
            x += w;
        }
    }
    return page;
}

ReadCalculation ReadPrintedCalculation(const PrintedPage &page, const SheetLayout &l, QStringList &problems)
{
    Places places;
    labelOperands(page, places);
    const auto X = [&](int i) { return double(l.X[std::size_t(i)]); };
    const auto Y = [&](int i) { return double(l.Y[std::size_t(i)]); };
    const double p = l.rowPitch;
    const QString times10 = kNumber + QStringLiteral("×10");

    if (l.drawStyle == 2) {
        // The results block: t1, t2, s1, s2 right-aligned in their rows.
        const char *names[] = {"t1", "t2", "s1", "s2"};
        for (int j = 0; j < 4; ++j) {
            for (const PrintedText &t : page.words) {
                // The rows t1, t2, s1 and s2 sit one pitch apart, starting 1.5 pitches below
                // Y(10), with right edges 4 mm left of X(4). With a 5 mm pitch, s1 (j = 2) is
                // centred 17.5 mm below Y(10).
                if (std::fabs(t.right - (X(4) - 4)) < 0.1 && std::fabs(centreY(t) - (Y(10) + (1.5 + j) * p)) < 0.3)
                    places.add(QLatin1String(names[j]), t.text, QStringLiteral("the results block"));
            }
        }
        gradientAt(page, times10, X(11), X(12), Y(10) + p, Y(10) + 2 * p, QStringLiteral("the results block"),
                   places);
    } else {
        // The conditions block's gradient cell.
        gradientAt(page, times10, X(6), X(7), Y(3) + 3 * p, Y(3) + 4 * p, QStringLiteral("the conditions block"),
                   places);
    }
    if (l.drawStyle == 0) {
        // The worked calculation in the left column.
        for (const PrintedText &t : page.words) {
            if (t.right > X(3))
                continue;
            const auto numerator =
                whole(QStringLiteral("log\\(") + kNumber + QStringLiteral("/") + kNumber + QStringLiteral("\\)"), t.text);
            if (numerator.hasMatch()) {
                places.add(QStringLiteral("s1"), numerator.captured(1), QStringLiteral("the worked calculation"));
                places.add(QStringLiteral("s2"), numerator.captured(2), QStringLiteral("the worked calculation"));
            }
            const auto denominator = whole(kNumber + QStringLiteral("-") + kNumber, t.text);
            if (denominator.hasMatch()) {
                places.add(QStringLiteral("t2"), denominator.captured(1), QStringLiteral("the worked calculation"));
                places.add(QStringLiteral("t1"), denominator.captured(2), QStringLiteral("the worked calculation"));
            }
        }
        gradientAt(page, times10, X(0), X(3), Y(8), Y(10),
                   QStringLiteral("the worked calculation"), places, true);
    }

    ReadCalculation read;
    read.t1 = places.agreed(QStringLiteral("t1"), problems);
    read.t2 = places.agreed(QStringLiteral("t2"), problems);
    read.s1 = places.agreed(QStringLiteral("s1"), problems);
    read.s2 = places.agreed(QStringLiteral("s2"), problems);
    read.mantissa = places.agreed(QStringLiteral("mantissa"), problems);
    read.exponent = places.agreed(QStringLiteral("exponent"), problems);
    return read;
}

std::pair<QString, QString> GradientFromOperands(const ReadCalculation &read)
{
    const double t1 = read.t1.toDouble(), t2 = read.t2.toDouble();
    const double s1 = read.s1.toDouble(), s2 = read.s2.toDouble();
    // The gradient is |log10(s1/s2) / (t2 - t1)|: s1 = 4, s2 = 0.4, t1 = 10 and t2 = 30 give 1 /
    // 20 = 0.05. The formatted value is then split at its E into mantissa text and exponent text.
    const double m = std::fabs(std::log10(s1 / s2) / (t2 - t1));
    const QStringList parts = FormatValue(m, u"0.00E-0").split(QLatin1Char('E'));
    return {parts.value(0), parts.value(1)};
}

QStringList Overprinted(const PrintedPage &page, double tolerance)
{
    // Blanks and the marker glyphs ●, ↑ and ↓ are not checked for overlap.
    auto ignored = [](const Glyph &g) { return g.word < 0 || g.c == U'●' || g.c == U'↑' || g.c == U'↓'; };
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < page.glyphs.size(); ++i) {
        if (!ignored(page.glyphs[i]))
            order.push_back(i);
    }
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return page.glyphs[a].left < page.glyphs[b].left; });
    QStringList out;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Glyph &a = page.glyphs[order[i]];
        for (std::size_t j = i + 1; j < order.size(); ++j) {
            const Glyph &b = page.glyphs[order[j]];
            // Glyphs are sorted by left edge, so once b starts within tolerance of a's right edge
            // or beyond it, no later glyph can overlap a by more than tolerance across.
            if (b.left >= a.right - tolerance)
                break;
            const double w = std::min(a.right, b.right) - std::max(a.left, b.left);
            const double h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
            // An overlap counts only when it exceeds tolerance both across and down, so glyphs
            // that merely touch are not reported.
            if (w > tolerance && h > tolerance) {
                out << QStringLiteral("'%1' of \"%2\" over '%3' of \"%4\" at (%5, %6)")
                           .arg(QString::fromUcs4(&a.c, 1), page.words[std::size_t(a.word)].text,
                                QString::fromUcs4(&b.c, 1), page.words[std::size_t(b.word)].text)
                           .arg(a.left, 0, 'f', 2)
                           .arg(a.top, 0, 'f', 2);
            }
        }
    }
    return out;
}

} // namespace aquivo::test
