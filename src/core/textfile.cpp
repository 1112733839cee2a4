#include "textfile.h"

#include "cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

namespace aquivo {

namespace {

// Qt's own text is added when it says more than the reason does.
QString withDetail(const QString &reason, const QString &detail)
{
    if (detail.isEmpty() || detail == QLatin1String("Unknown error"))
        return reason;
    return reason + QStringLiteral("（") + detail + QStringLiteral("）");
}

// The reason for a write that failed; errno is read before anything else
// can change it.
QString writeFailure(const QFileDevice &file)
{
    const int code = errno;
    if (code == ENOSPC || code == EDQUOT)
        return withDetail(QStringLiteral("ディスクの空き容量が足りないため書き込めません。"), file.errorString());
    return withDetail(QStringLiteral("ファイルに書き込めません。"), file.errorString());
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
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.error() == QFileDevice::PermissionsError)
            result.error = withDetail(QStringLiteral("ファイルにアクセスできません。"), file.errorString());
        else
            result.error = withDetail(QStringLiteral("ファイルを開けません。"), file.errorString());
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
        result.error = withDetail(QStringLiteral("ファイルを読み込めません。"), file.errorString());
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

    const QFileInfo info(path);
    if (!info.absoluteDir().exists()) {
        result.error = QStringLiteral("保存先のフォルダーが見つかりません。");
        return result;
    }
    if (info.isDir()) {
        result.error = QStringLiteral("同じ名前のフォルダーがあるため書き込めません。");
        return result;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (file.error() == QFileDevice::PermissionsError)
            result.error = withDetail(QStringLiteral("書き込みが許可されていません。"), file.errorString());
        else
            result.error = withDetail(QStringLiteral("ファイルを作成できません。"), file.errorString());
        return result;
    }
    if (file.write(encoded.bytes) != encoded.bytes.size()) {
        result.error = writeFailure(file);
        file.cancelWriting();
        return result;
    }
    result.ok = CommitSaveFile(file, &result.error);
    return result;
}

bool CommitSaveFile(QSaveFile &file, QString *error)
{
    errno = 0;
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        *error = writeFailure(file);
        file.cancelWriting();
        return false;
    }
    errno = 0;
    if (!file.commit()) {
        *error = errno == ENOSPC || errno == EDQUOT ? writeFailure(file)
            : withDetail(QStringLiteral("ファイルを保存できません。"), file.errorString());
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
