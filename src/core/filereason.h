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

// The reason for a write that failed with the system's errno code: a full
// disk says so plainly, anything else follows the program's own reason.
QString WriteFailureReason(int code, const QString &what);

// "標準出力に書き込めません: " and the system's reason (EIO when none).
QString StandardOutputFailure(int code);

} // namespace aquivo
