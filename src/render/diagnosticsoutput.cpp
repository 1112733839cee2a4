#include "diagnosticsoutput.h"

#include "painterdrawtarget.h"
#include "sheetoutput.h"

#include "core/diagnostics.h"
#include "core/textfile.h"
#include "output/diagnostics/diagnosticsfigure.h"

#include <QImage>
#include <QPainter>

namespace aquivo {

SheetDrawResult WriteDiagnosticsPage(const QString &path, const FitDiagnostics &diagnostics,
                                     const DiagnosticsHeading &heading, int dpi)
{
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        return WritePdfPages(path, QStringLiteral("解析の詳細"), 1, [&](DrawTarget &target, int) {
            DrawDiagnosticsPage(target, diagnostics, heading);
            return SheetDrawResult{};
        });
    }
    const double pxPerMm = dpi / 25.4;
    QImage image(int(210 * pxPerMm + 0.5), int(297 * pxPerMm + 0.5), QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(int(pxPerMm * 1000 + 0.5));
    image.setDotsPerMeterY(int(pxPerMm * 1000 + 0.5));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        PainterDrawTarget target(painter, pxPerMm, PaperPenPixelMm);
        DrawDiagnosticsPage(target, diagnostics, heading);
    }
    // The reasons name no path: whoever reports them names it once.
    SaveFile file(path);
    QString error;
    if (!file.begin(&error))
        return {false, QStringLiteral("画像ファイルを作成できません。") + error};
    if (!image.save(&file, "PNG")) {
        file.cancel();
        return {false, QStringLiteral("画像ファイルを書き込めません。")};
    }
    if (!file.commit(&error))
        return {false, QStringLiteral("画像ファイルを書き込めません。") + error};
    return {};
}

} // namespace aquivo
