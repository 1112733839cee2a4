#include "textfile.h"

#include "cp932.h"
#include "filereason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

namespace aquivo {

namespace {

// The reason for a write that failed; errno is read before anything else
// can change it.
bool diskFull(int code)
{
#ifdef EDQUOT
    if (code == EDQUOT)
        return true;
#endif
    return code == ENOSPC;
}

QString writeFailure()
{
    const int code = errno;
    if (diskFull(code))
        return QStringLiteral("ディスクの空き容量が足りないため書き込めません。");
    return WithSystemReason(QStringLiteral("ファイルに書き込めません。"), code);
}

} // namespace

TextReadResult ReadCp932File(const QString &path, qint64 maxBytes)
{
    TextReadResult result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.error = QStringLiteral("ファイルが見つかりません。");
        return result;
    }
    if (info.isDir()) {
        result.error = QStringLiteral("フォルダーのため読み込めません。");
        return result;
    }
    const QString tooLarge = QStringLiteral("ファイルが大きすぎます（上限 %1 バイト）。").arg(maxBytes);
    if (info.size() > maxBytes) {
        result.error = tooLarge;
        return result;
    }
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int code = errno;
        if (code == EACCES || code == EPERM || file.error() == QFileDevice::PermissionsError)
            result.error = QStringLiteral("ファイルを読む権限がありません。");
        else
            result.error = WithSystemReason(QStringLiteral("ファイルを開けません。"), code);
        return result;
    }
    // Read in chunks up to one byte past the limit, so a file that grows or
    // reports no size is still caught without reserving the whole limit.
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min<qint64>(info.size(), maxBytes) + 1));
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
    if (bytes.size() > maxBytes) {
        result.error = tooLarge;
        return result;
    }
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
    result.unmappable = encoded.unmappable;

    QSaveFile file(path);
    if (!OpenSaveFile(file, &result.error))
        return result;
    errno = 0;
    if (file.write(encoded.bytes) != encoded.bytes.size()) {
        result.error = writeFailure();
        file.cancelWriting();
        return result;
    }
    result.ok = CommitSaveFile(file, &result.error);
    return result;
}

bool OpenSaveFile(QSaveFile &file, QString *error)
{
    const QFileInfo info(file.fileName());
    if (!info.absoluteDir().exists()) {
        *error = QStringLiteral("保存先のフォルダーが見つかりません。");
        return false;
    }
    if (info.isDir()) {
        *error = QStringLiteral("同じ名前のフォルダーがあるため書き込めません。");
        return false;
    }
    // The file is replaced, not written into, so its own write permission
    // is checked here: the save would refuse it without a system reason.
    if (info.exists() && !info.isWritable()) {
        *error = QStringLiteral("既存のファイルへの書き込みが許可されていません。");
        return false;
    }
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const int code = errno;
        if (code == EACCES || code == EPERM || file.error() == QFileDevice::PermissionsError)
            *error = QStringLiteral("保存先のフォルダーへの書き込みが許可されていません。");
        else
            *error = WithSystemReason(QStringLiteral("ファイルを作成できません。"), code);
        return false;
    }
    return true;
}

bool CommitSaveFile(QSaveFile &file, QString *error)
{
    errno = 0;
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        *error = writeFailure();
        file.cancelWriting();
        return false;
    }
    errno = 0;
    if (!file.commit()) {
        const int code = errno;
        *error = diskFull(code) ? writeFailure() : WithSystemReason(QStringLiteral("ファイルを保存できません。"), code);
        return false;
    }
    return true;
}

QString UnmappableReport(const QString &path, const QString &unmappable)
{
    if (unmappable.isEmpty())
        return QString();
    return QStringLiteral("次のファイルに保存できない文字があったため、「?」に置き換えて保存しました。\n"
                          "ファイル: %1\n文字: %2")
        .arg(QDir::toNativeSeparators(path), unmappable);
}

} // namespace aquivo
