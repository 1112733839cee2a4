#pragma once

#include <QString>

namespace aquivo {

// Hands a PDF file to a CUPS queue as one job. Returns an empty text when
// the scheduler took the job, else its reason for refusing it.
QString SubmitPdfJob(const QString &queue, const QString &pdfPath, const QString &title, int copies,
                     const QString &media);

} // namespace aquivo
