#include "cupsjob.h"

#include <QFile>

#include <cups/cups.h>

namespace aquivo {

QString SubmitPdfJob(const QString &queue, const QString &pdfPath, const QString &title, int copies,
                     const QString &media)
{
    int count = 0;
    cups_option_t *options = nullptr;
    if (copies > 1)
        count = cupsAddOption("copies", QByteArray::number(copies).constData(), count, &options);
    if (!media.isEmpty())
        count = cupsAddOption("media", media.toUtf8().constData(), count, &options);
    // A printer instance "queue/instance" prints on its queue.
    const QByteArray name = queue.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.constData(), QFile::encodeName(pdfPath).constData(),
                                   title.toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    if (job > 0)
        return QString();
    const QString reason = QString::fromUtf8(cupsLastErrorString());
    return reason.isEmpty() ? QStringLiteral("印刷ジョブが受け付けられませんでした。") : reason;
}

} // namespace aquivo
