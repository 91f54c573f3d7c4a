// The reasons the system gives for a failed file or network operation, in
// the Japanese words the program shows to its user. Every message that
// carries such a reason takes it from here, so no English system text ends
// up in a Japanese message box.
#pragma once

#include <QString>

// A short reason for a system error number (errno), without a final stop:
// ENOSPC gives "ディスクの空き容量が足りません". Unknown numbers give the
// number itself ("システムエラー 1234").
QString SystemReasonText(int errorNumber);

// The reason for a data file that is neither a regular file nor a link to
// one (a folder, a named pipe, a device).
QString NotRegularFileText();

// The reason for an answer of an HTTP server with an error status:
// 404 gives "サーバーの応答 404: 見つかりません".
QString HttpStatusText(int status);
