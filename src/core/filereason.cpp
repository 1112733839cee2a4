/*
 * Turns errno codes into short Japanese reasons and attaches them to the program's own messages.
 * SystemErrorReason does the lookup, and the other three functions build their texts from it.
 */
#include "filereason.h"

#include <cerrno>

namespace aquivo {

QString SystemErrorReason(int code)
{
    switch (code) {
    // With no system reason, WithSystemReason returns the program's reason alone.
    case 0: return QString();
    case EACCES:
    case EPERM: return QStringLiteral("アクセスが許可されていません");
    case ENOENT: return QStringLiteral("ファイルまたはフォルダーが見つかりません");
    case ENOTDIR: return QStringLiteral("パスの途中にフォルダーでないものがあります");
    case EISDIR: return QStringLiteral("フォルダーです");
    case EEXIST: return QStringLiteral("同じ名前のものがすでにあります");
    case ENOSPC: return QStringLiteral("ディスクの空き容量が足りません");
#ifdef EDQUOT
    case EDQUOT: return QStringLiteral("ディスクの使用量の上限に達しています");
#endif
    case EROFS: return QStringLiteral("読み取り専用の場所です");
    case ENAMETOOLONG: return QStringLiteral("ファイル名またはパスが長すぎます");
    case EMFILE:
    case ENFILE: return QStringLiteral("開いているファイルが多すぎます");
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
        return QStringLiteral("ほかのプログラムが使用中です");
    case EIO: return QStringLiteral("装置の入出力エラーです");
    case EFBIG: return QStringLiteral("ファイルが大きすぎます");
    case EINVAL: return QStringLiteral("ファイル名に使えない文字があります");
    case EBADF: return QStringLiteral("出力先が閉じています");
    case EPIPE: return QStringLiteral("パイプの読み手が閉じています");
#ifdef ELOOP
    case ELOOP: return QStringLiteral("リンクが循環しています");
#endif
    // An unlisted code still gives a reason: 999 gives "システムのエラー番号 999".
    default: return QStringLiteral("システムのエラー番号 %1").arg(code);
    }
}

QString WithSystemReason(const QString &reason, int code)
{
    const QString system = SystemErrorReason(code);
    if (system.isEmpty())
        return reason;
    return reason + QStringLiteral("（") + system + QStringLiteral("）");
}

QString WriteFailureReason(int code, const QString &what)
{
    // A full disk or an exceeded quota replaces the caller's text instead of being appended to it.
    bool full = code == ENOSPC;
#ifdef EDQUOT
    full = full || code == EDQUOT;
#endif
    if (full)
        return QStringLiteral("ディスクの空き容量が足りないため書き込めません。");
    return WithSystemReason(what, code);
}

QString StandardOutputFailure(int code)
{
    // Code 0 would give an empty reason, so EIO stands in for it.
    return QStringLiteral("標準出力に書き込めません: ") + SystemErrorReason(code != 0 ? code : EIO);
}

} // namespace aquivo
