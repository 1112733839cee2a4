#include "textfile.h"

#include "cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace aquivo {

namespace {

// Qt's own text is added when it says more than the reason does.
QString withDetail(const QString &reason, const QString &detail)
{
    if (detail.isEmpty() || detail == QLatin1String("Unknown error"))
        return reason;
    return reason + QStringLiteral("（") + detail + QStringLiteral("）");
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
        result.error = withDetail(QStringLiteral("ファイルに書き込めません。"), file.errorString());
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.error = withDetail(QStringLiteral("ファイルを保存できません。"), file.errorString());
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace aquivo
