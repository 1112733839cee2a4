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

bool diskFull(int code)
{
#ifdef EDQUOT
    if (code == EDQUOT)
        return true;
#endif
    return code == ENOSPC;
}

// The reason for a write that failed with the system's errno code.
QString writeFailure(int code, const QString &what)
{
    if (diskFull(code))
        return QStringLiteral("ディスクの空き容量が足りないため書き込めません。");
    return WithSystemReason(what, code);
}

} // namespace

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
    if (maxBytes >= 0 && info.size() > maxBytes) {
        *error = QStringLiteral("ファイルが大きすぎます（上限 %1 バイト）。").arg(maxBytes);
        return false;
    }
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
    const QString tooLarge = QStringLiteral("ファイルが大きすぎます（上限 %1 バイト）。").arg(maxBytes);
    const QFileInfo info(file);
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

    SaveFile file(path);
    if (!file.begin(&result.error))
        return result;
    file.write(encoded.bytes);
    result.ok = file.commit(&result.error);
    return result;
}

SaveFile::SaveFile(const QString &path)
    : m_file(path)
{
}

SaveFile::~SaveFile()
{
    // Never committed: the temporary file goes.
    if (m_file.isOpen())
        m_file.cancelWriting();
}

bool SaveFile::begin(QString *error)
{
    const QFileInfo info(m_file.fileName());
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
    if (!m_file.open(QIODevice::WriteOnly)) {
        const int code = errno;
        if (code == EACCES || code == EPERM || m_file.error() == QFileDevice::PermissionsError)
            *error = QStringLiteral("保存先のフォルダーへの書き込みが許可されていません。");
        else
            *error = WithSystemReason(QStringLiteral("ファイルを作成できません。"), code);
        return false;
    }
    m_asked = m_written = 0;
    m_errno = 0;
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 SaveFile::writeData(const char *data, qint64 len)
{
    m_asked += len;
    if (m_errno != 0)
        return -1;
    // A short count is not an error to QFileDevice: write the rest again,
    // so a full disk shows itself as a failed write with its errno.
    qint64 done = 0;
    while (done < len) {
        errno = 0;
        const qint64 n = m_file.write(data + done, len - done);
        if (n <= 0) {
            // Qt marks a full disk as a resource error should errno be gone.
            m_errno = errno != 0 ? errno : m_file.error() == QFileDevice::ResourceError ? ENOSPC : EIO;
            m_written += done;
            return -1;
        }
        done += n;
    }
    m_written += done;
    return len;
}

void SaveFile::cancel()
{
    m_file.cancelWriting();
    QIODevice::close();
}

bool SaveFile::commit(QString *error)
{
    const auto fail = [&](int code) {
        *error = writeFailure(code, QStringLiteral("ファイルに書き込めません。"));
        cancel();
        return false;
    };
    if (m_errno != 0 || m_written != m_asked)
        return fail(m_errno != 0 ? m_errno : EIO);
    const auto flushErrno = [&] {
        return errno != 0 ? errno : m_file.error() == QFileDevice::ResourceError ? ENOSPC : EIO;
    };
    errno = 0;
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
        return fail(flushErrno());
    // The size on disk, not the count: what a reader will find.
    if (m_file.size() != m_asked)
        return fail(flushErrno());
    errno = 0;
    QIODevice::close();
    if (!m_file.commit()) {
        *error = writeFailure(errno, QStringLiteral("ファイルを保存できません。"));
        return false;
    }
    return true;
}

QString OneLineText(const QString &text)
{
    const auto breaks = [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
    };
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
    return QStringLiteral("次のファイルに保存できない文字があったため、「?」に置き換えて保存しました。\n"
                          "ファイル: %1\n文字: %2")
        .arg(QDir::toNativeSeparators(path), unmappable);
}

} // namespace aquivo
