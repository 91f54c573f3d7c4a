/*
 * Turns error codes into fixed reason texts for the user: errno values through one switch, HTTP
 * statuses through another, plus one constant text for a file that is not regular. No state is
 * kept, and each call builds a new QString. Errno codes that read the same to a user share one
 * text: EACCES with EPERM, EMFILE with ENFILE, EBUSY with ETXTBSY, and ENXIO with ENODEV.
 */
#include "core/sysreason.h"

#include <cerrno>

QString SystemReasonText(int errorNumber)
{
    // The case values come from the platform's <cerrno>. Any number not listed, including 0 and
    // negative numbers, falls to the default, which inserts the raw number with arg().
    switch (errorNumber) {
    case ENOSPC:
        return QStringLiteral("ディスクの空き容量が足りません");
    case EDQUOT:
        return QStringLiteral("ディスクの使用量が割り当てを超えました");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます");
    case EACCES:
    case EPERM:
        return QStringLiteral("アクセスが拒否されました");
    case EROFS:
        return QStringLiteral("読み取り専用のディスクです");
    case ENOENT:
        return QStringLiteral("ファイルまたはフォルダが見つかりません");
    case ENOTDIR:
        return QStringLiteral("途中の名前がフォルダではありません");
    case EISDIR:
        return QStringLiteral("フォルダです");
    case EEXIST:
        return QStringLiteral("同じ名前のものがすでにあります");
    case ENAMETOOLONG:
        return QStringLiteral("名前が長すぎます");
    case ELOOP:
        return QStringLiteral("シンボリックリンクが循環しています");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("使用中です");
    case EXDEV:
        return QStringLiteral("別のディスクへは移動できません");
    case EIO:
        return QStringLiteral("入出力エラーが発生しました");
    case ENOMEM:
        return QStringLiteral("メモリが足りません");
    case ETIMEDOUT:
        return QStringLiteral("時間切れになりました");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("装置がありません");
    case EINVAL:
        return QStringLiteral("この操作には使えません");
    default:
        return QStringLiteral("システムエラー %1").arg(errorNumber);
    }
}

QString NotRegularFileText() { return QStringLiteral("通常のファイルではありません"); }

QString HttpStatusText(int status)
{
    // Stays null for any status not listed. The listed texts are plain char literals, decoded as
    // UTF-8 when the result is built.
    const char *meaning = nullptr;
    switch (status) {
    case 400:
        meaning = "要求が正しくありません";
        break;
    case 401:
        meaning = "認証が必要です";
        break;
    case 403:
        meaning = "アクセスが禁止されています";
        break;
    case 404:
        meaning = "見つかりません";
        break;
    case 408:
        meaning = "要求が時間切れになりました";
        break;
    case 410:
        meaning = "削除されました";
        break;
    case 429:
        meaning = "要求が多すぎます";
        break;
    case 500:
        meaning = "サーバー内部のエラーです";
        break;
    case 502:
        meaning = "中継先のサーバーが不正な応答をしました";
        break;
    case 503:
        meaning = "サービスを利用できません";
        break;
    case 504:
        meaning = "中継先のサーバーが時間切れになりました";
        break;
    default:
        break;
    }
    if (meaning) return QStringLiteral("サーバーの応答 %1: %2").arg(status).arg(QString::fromUtf8(meaning));
    // Unlisted statuses split at 500: 507 gives the generic server-side text. Nothing here checks
    // a lower bound, so 418 and also 302 get the "not accepted" text.
    if (status >= 500) return QStringLiteral("サーバーの応答 %1: サーバー側のエラーです").arg(status);
    return QStringLiteral("サーバーの応答 %1: 要求を受け付けませんでした").arg(status);
}
