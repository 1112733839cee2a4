/*
 * Reads and writes CP932 text files. OpenRegularFile checks that the file exists, what kind of
 * file it is and its size before opening it. ReadCp932File reads at most one byte past the limit
 * and passes the bytes to DecodeCp932File, which rejects input that is too large or contains NUL
 * before decoding. Writes encode the text first and go through SaveFile; settings writes refuse to
 * replace a settings file that cannot be read.
 */
#include "textfile.h"

#include "cp932.h"
#include "filereason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace aquivo {

bool OpenRegularFile(QFile &file, QString *error, qint64 maxBytes)
{
    const QFileInfo info(file.fileName());
    if (!info.exists()) {
        *error = QStringLiteral("ファイルが見つかりません。");
        return false;
    }
    if (info.isDir()) {
        *error = QStringLiteral("フォルダーのため読み込めません。");
        return false;
    }
    // A pipe or a device would block the read or never end: only a
    // regular file is opened.
    if (!info.isFile()) {
        *error = QStringLiteral("通常のファイルではないため読み込めません（パイプやデバイスは読み込めません）。");
        return false;
    }
    // A negative maxBytes skips the size check.
    if (maxBytes >= 0 && info.size() > maxBytes) {
        *error = QStringLiteral("ファイルが大きすぎます（上限 %1 バイト）。").arg(maxBytes);
        return false;
    }
    // Cleared so that the code read after a failed open is not left over from an earlier call.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int code = errno;
        if (code == EACCES || code == EPERM || file.error() == QFileDevice::PermissionsError)
            *error = QStringLiteral("ファイルを読む権限がありません。");
        else
            *error = WithSystemReason(QStringLiteral("ファイルを開けません。"), code);
        return false;
    }
    return true;
}

TextReadResult ReadCp932File(const QString &path, qint64 maxBytes)
{
    TextReadResult result;
    QFile file(path);
    if (!OpenRegularFile(file, &result.error, maxBytes))
        return result;
    const QFileInfo info(file);
    // Read in chunks up to one byte past the limit, so a file that grows or
    // reports no size is still caught without reserving the whole limit.
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min<qint64>(info.size(), maxBytes) + 1));
    // Example: with a limit of 1000 the loop stops after 1001 bytes and DecodeCp932File rejects
    // the size; an empty chunk ends the loop earlier, at end of file or on an error.
    while (bytes.size() <= maxBytes) {
        const QByteArray chunk = file.read(std::min<qint64>(64 * 1024, maxBytes + 1 - bytes.size()));
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    if (file.error() != QFileDevice::NoError) {
        result.error = WithSystemReason(QStringLiteral("ファイルを読み込めません。"), errno);
        return result;
    }
    return DecodeCp932File(bytes, maxBytes);
}

TextReadResult DecodeCp932File(QByteArrayView bytes, qint64 maxBytes)
{
    TextReadResult result;
    if (maxBytes >= 0 && bytes.size() > maxBytes) {
        result.error = QStringLiteral("ファイルが大きすぎます（上限 %1 バイト）。").arg(maxBytes);
        return result;
    }
    // A NUL byte marks the file as binary, and nothing is decoded.
    if (bytes.contains('\0')) {
        result.error = QStringLiteral("バイナリファイルのため読み込めません。");
        return result;
    }
    result.text = DecodeCp932(bytes);
    result.ok = true;
    return result;
}

TextWriteResult WriteCp932File(const QString &path, const QString &text)
{
    TextWriteResult result;
    const Cp932Encoded encoded = EncodeCp932(text);
    // Recorded before the file is opened, so the replaced characters are reported even when the
    // write fails.
    result.unmappable = encoded.unmappable;

    SaveFile file(path);
    if (!file.begin(&result.error))
        return result;
    file.write(encoded.bytes);
    result.ok = file.commit(&result.error);
    return result;
}

TextReadResult ReadSettingsFile(const QString &path)
{
    return ReadCp932File(path, MaxSettingsFileBytes);
}

TextWriteResult WriteSettingsFile(const QString &path, const QString &text)
{
    // The symlink test also catches a link whose target is missing, which QFileInfo::exists
    // reports as absent.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        const TextReadResult current = ReadSettingsFile(path);
        if (!current.ok) {
            TextWriteResult refused;
            refused.error = QStringLiteral("設定ファイルを読めないため、上書きしません（%1）。").arg(current.error);
            return refused;
        }
    }
    return WriteCp932File(path, text);
}

QStringList UnreadableFiles(const QStringList &paths)
{
    QStringList lines;
    for (const QString &path : paths) {
        // Absent paths are not reported, but a link with a missing target is read and listed with
        // its reason.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            continue;
        const TextReadResult read = ReadSettingsFile(path);
        if (!read.ok)
            lines << QStringLiteral("%1: %2").arg(path, read.error);
    }
    return lines;
}

QString OneLineText(const QString &text)
{
    const auto breaks = [](QChar c) {
        const char16_t u = c.unicode();
        // C0 controls, DEL, C1 controls and the Unicode line and paragraph separators; each
        // becomes one space, so the length stays the same.
        return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
    };
    // Returns the text as given when nothing needs replacing.
    if (std::none_of(text.cbegin(), text.cend(), breaks))
        return text;
    QString line = text;
    for (QChar &c : line) {
        if (breaks(c))
            c = QLatin1Char(' ');
    }
    return line;
}

QString UnmappableReport(const QString &path, const QString &unmappable)
{
    if (unmappable.isEmpty())
        return QString();
    // Native separators, so the path appears the way the platform shows it.
    return QStringLiteral("次のファイルに保存できない文字があったため、「?」に置き換えて保存しました。\n"
                          "ファイル: %1\n文字: %2")
        .arg(QDir::toNativeSeparators(path), unmappable);
}

} // namespace aquivo
