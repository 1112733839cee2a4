#include "sheetblocks.h"

namespace aquivo {

void DrawTestHole(const SheetContext &c, double x0, double y0, const HoleLabel &upper, const HoleLabel &length,
                  const HoleLabel &lower)
{
    DrawTarget &t = c.target;
    const double x1 = x0 + 5, x2 = x0 + 8, x3 = x0 + 25;
    const double y1 = y0 + 4, y2 = y0 + 4.5, y3 = y0 + 13, y4 = y0 + 18, y5 = y0 + 23, y6 = y0 + 28;

    c.pen(c.page.thinFrame + 1);
    t.line(x0, y2, x1, y2);
    t.line(x2, y2, x3, y2);
    t.line(x0, y3, x1, y3);
    t.line(x2, y3, x3, y3);
    t.line(x0, y6, x3, y6);
    t.line(x1, y1, x1, y4);
    t.line(x2, y1, x2, y4);

    c.pen(1, StyleDotted);
    t.line(x1, y4, x1, y5);
    t.lineTo(x2, y5);
    t.lineTo(x2, y4);

    c.pen(1);
    for (double x = x0; x <= x1 - 1 + 1e-9; x += 1)
        t.line(x, y3, x + 1, y3 - 2);
    for (double x = x2; x <= x3 - 1 + 1e-9; x += 1)
        t.line(x, y3, x + 1, y3 - 2);
    for (double x = x0 + 1; x <= x3 + 1e-9; x += 1)
        t.line(x, y6, x - 1, y6 + 2);

    // Each label at the largest size from 8 down to 4 (steps of 0.1) at
    // which it is at most 10 mm wide. A typed value still too wide is cut
    // there, so it never runs into the captions beside it.
    constexpr double room = 10;
    const std::pair<const HoleLabel &, double> labels[] = {
        {upper, (y3 + y4) / 2}, {lower, (y5 + y6) / 2}, {length, (y4 + y5) / 2}};
    for (const auto &[label, cy] : labels) {
        QString text = label.text();
        c.autoFit(fonts::gothic(), text, 8, 4, 0.1, room, true);
        if (label.typed && t.textWidth(text) > room) {
            const double fixed = t.textWidth(label.before + label.after);
            text = label.before + c.fitOrCut(fonts::gothic(), label.value, 4, 4, 0.1, room - fixed) + label.after;
        }
        c.printCentred(text, x2 + 10, cy);
    }

    c.font(fonts::mincho(), 5);
    const double spans[3][2] = {{y3, y4}, {y4, y5}, {y5, y6}};
    for (const auto &span : spans) {
        c.printAt(QStringLiteral("↑"), x2 + 3.5, span[0] + 0.1);
        c.printLeftBottom(QStringLiteral("↓"), x2 + 3.5, span[1] - 0.1);
    }

    c.pen(1);
    t.line(x2 + 1, y4, x2 + 8, y4);
    t.line(x2 + 1, y5, x2 + 8, y5);
}

void DrawRemarks(const SheetContext &c, double left, double top, double rightLimit, double frameY)
{
    DrawTarget &t = c.target;
    c.font(fonts::pGothic(), 10);
    constexpr double pitch = 4.5;
    // A line stands clear of the frame below it by half a millimetre.
    const double lastTop = frameY - 0.5 - t.textHeight(QStringLiteral("特"));

    // The characters of each line as they are laid out: a line breaks at
    // CR LF, a lone CR or a lone LF, and before a character that would
    // start beyond the right limit.
    struct Line
    {
        QStringList chars;
        double right = 0;
    };
    std::vector<Line> lines(1);
    double x = left;
    bool cut = false;
    int breaks = 0; // line ends met since the last character
    auto newLine = [&] {
        if (top + pitch * double(lines.size()) > lastTop) {
            cut = true;
            return false;
        }
        lines.emplace_back();
        x = left;
        return true;
    };
    const QString &text = c.record.Remarks;
    for (qsizetype i = 0; i < text.size();) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            i += (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ? 2 : 1;
            ++breaks;
            continue;
        }
        for (; breaks > 0; --breaks) {
            if (!newLine())
                break;
        }
        if (cut || (x > rightLimit && !newLine()))
            break;
        const qsizetype len = (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QString glyph = text.mid(i, len);
        lines.back().chars.append(glyph);
        x += t.textWidth(glyph);
        lines.back().right = x;
        i += len;
    }
    if (top > lastTop)
        return;

    // Remarks longer than the area end in "…", which takes the place of the
    // last character where that would start beyond the right limit.
    if (cut) {
        Line &last = lines.back();
        while (!last.chars.isEmpty() && last.right > rightLimit) {
            last.right -= t.textWidth(last.chars.takeLast());
        }
        last.chars.append(QStringLiteral("…"));
    }
    for (const Line &line : lines) {
        t.setCurrentX(left);
        t.setCurrentY(top);
        for (const QString &glyph : line.chars)
            t.print(glyph, true);
        top += pitch;
    }
}

} // namespace aquivo
