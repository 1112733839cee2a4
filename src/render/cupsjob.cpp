/*
 * Hands a PDF file to a CUPS queue and turns a refusal into a Japanese reason for the user.
 * SubmitPdfJob builds the copies and media options, prints the file and frees the options. On
 * failure it asks refusalStatus to sharpen an internal error, then maps the status through
 * PrintRefusalReason. On success it reads the printer's state to report a paused queue that holds
 * the job.
 */
#include "cupsjob.h"

#include <QFile>

#include <cups/cups.h>

namespace aquivo {

QString PrintRefusalReason(int ippStatus, const QString &schedulerText)
{
    switch (ippStatus) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("プリンタが印刷ジョブを受け付けない設定になっています。");
    case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
        return QStringLiteral("プリンタが一時停止しています。");
    case IPP_STATUS_ERROR_NOT_FOUND:
        return QStringLiteral("プリンタが見つかりません。削除されたか、名前が変わった可能性があります。");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_DEVICE:
        return QStringLiteral("印刷サーバー（CUPS）に接続できません。");
    default:
        break;
    }
    const QString general = QStringLiteral("印刷ジョブが受け付けられませんでした。");
    return schedulerText.isEmpty() ? general : general + QStringLiteral("（") + schedulerText + QStringLiteral("）");
}

namespace {

// CUPS gives the same internal error, with the system's text, for a
// scheduler it cannot reach and for a printer that is not there: asking
// again tells them apart.
int refusalStatus(const QByteArray &queue, int status)
{
    // Only the internal error is looked into further; every other status is passed through
    // unchanged.
    if (status != IPP_STATUS_ERROR_INTERNAL)
        return status;
    // A fresh blocking connection to the configured scheduler, given 5000 ms. No connection at all
    // is reported as an unreachable service.
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http)
        return IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
    cups_dest_t *dest = cupsGetNamedDest(http, queue.constData(), nullptr);
    // The connection is closed before the destination is examined. A found destination means the
    // queue exists, so the original status is kept.
    httpClose(http);
    if (!dest)
        return IPP_STATUS_ERROR_NOT_FOUND;
    cupsFreeDests(1, dest);
    return status;
}

} // namespace

SubmittedJob SubmitPdfJob(const QString &queue, const QString &pdfPath, const QString &title, int copies,
                          const QString &media)
{
    int count = 0;
    cups_option_t *options = nullptr;
    // One copy or fewer adds no copies option, which leaves the count to the queue's default.
    if (copies > 1)
        count = cupsAddOption("copies", QByteArray::number(copies).constData(), count, &options);
    if (!media.isEmpty())
        count = cupsAddOption("media", media.toUtf8().constData(), count, &options);
    // A printer instance "queue/instance" prints on its queue.
    const QByteArray name = queue.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.constData(), QFile::encodeName(pdfPath).constData(),
                                   title.toUtf8().constData(), count, options);
    // The options are freed before the result is checked, on both the success and the failure
    // path.
    cupsFreeOptions(count, options);

    SubmittedJob submitted;
    // A job number of 0 or less means the scheduler did not take the file. Its last error and text
    // are read at once, before any other CUPS call can replace them.
    if (job <= 0) {
        const int status = cupsLastError();
        const QString text = QString::fromUtf8(cupsLastErrorString());
        submitted.reason = PrintRefusalReason(refusalStatus(name, status), text);
        return submitted;
    }
    submitted.accepted = true;
    // A paused queue takes jobs in silence and holds them.
    if (cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr)) {
        const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
        // The state option holds a number. A missing option leaves queuePaused false.
        submitted.queuePaused = state && QByteArray(state).toInt() == IPP_PSTATE_STOPPED;
        cupsFreeDests(1, dest);
    }
    return submitted;
}

} // namespace aquivo
