#pragma once

#include <QString>

namespace aquivo {

// What the scheduler made of a job handed to it.
struct SubmittedJob
{
    bool accepted = false;
    QString reason;      // Japanese, when not accepted
    bool queuePaused = false; // accepted, but the queue is paused: the job waits
};

// Hands a PDF file to a CUPS queue as one job titled title.
SubmittedJob SubmitPdfJob(const QString &queue, const QString &pdfPath, const QString &title, int copies,
                          const QString &media);

// The Japanese reason for a job the scheduler refused, by its IPP status:
// a queue not accepting jobs, a paused (deactivated) printer, no such
// printer, a scheduler that cannot be reached. Other statuses give a
// general reason with the scheduler's own text in brackets.
QString PrintRefusalReason(int ippStatus, const QString &schedulerText);

} // namespace aquivo
