#pragma once

#include <QString>

namespace aquivo {

// The operating system's reason for a failed file operation (an errno
// code) in Japanese words, for the texts after the program's own reason.
// Empty for 0.
QString SystemErrorReason(int code);

// The program's reason followed by the system's in full-width brackets,
// when the system gives one.
QString WithSystemReason(const QString &reason, int code);

} // namespace aquivo
