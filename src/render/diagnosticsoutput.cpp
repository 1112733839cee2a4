#include "diagnosticsoutput.h"

#include "painterdrawtarget.h"
#include "sheetoutput.h"

#include "core/diagnostics.h"
#include "core/textfile.h"
#include "output/diagnostics/diagnosticsfigure.h"

#include <QImage>
#include <QPainter>

namespace aquivo {

SheetDrawResult WriteDiagnosticsPage(const QString &path, FigureFormat format, const FitDiagnostics &diagnostics,
                                     const DiagnosticsHeading &heading, int dpi)
{
    if (format == FigureFormat::Pdf) {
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
    // A write the disk refused fails the image's encoder, which says no
    // more; the save knows the reason. Nothing is put in place unless the
    // image was encoded whole.
    if (!image.save(&file, "PNG")) {
        if (!file.finish(&error))
            return {false, QStringLiteral("画像ファイルを書き込めません。") + error};
        file.cancel();
        return {false, QStringLiteral("画像ファイルを書き込めません。")};
    }
    if (!file.commit(&error))
        return {false, QStringLiteral("画像ファイルを書き込めません。") + error};
    return {};
}

} // namespace aquivo
