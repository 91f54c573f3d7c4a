// The main window's about, help, explanation and quit commands.
#include "sim/frmTrace.h"

#include "core/cmdline.h"
#include "core/numfmt.h"
#include "sim/choices.h"
#include "ui/documents.h"
#include "ui/services.h"
#include "ui/updatefile.h"

#include <QFile>

void frmTrace::cmdAbout_Click()
{
    // Major "." minor with the revision run on: version 1.0.0 reads "1.00".
    const QString first = VersionLine(AppTitle(), AppMajor(), AppMinor(), AppRevision());
    const QString text = first + QStringLiteral("\r\n") + QStringLiteral("惑星の位置はｹﾌﾟﾗｰ運動による概算値です。") +
        QStringLiteral("\r\n") + QStringLiteral("      観測や航法の目的には使用できません。");
    MsgBox(text, MB_INFORMATION, QStringLiteral("version"));
}

// The user manual and the explanatory document open in the desktop's viewer.
void frmTrace::cmdHelp_Click() { OpenDocument(QStringLiteral("manual/plavorix.pdf")); }

void frmTrace::cmdExplan_Click() { OpenDocument(QStringLiteral("zurazeze.pdf")); }

void frmTrace::cmdEnd_Click()
{
    QFile::remove(WorkPath(UpdateInfoFileName()));  // usually gone already; failure is ignored
    KeepChoicesAtQuit(this);
    EndProgram(0);
}
