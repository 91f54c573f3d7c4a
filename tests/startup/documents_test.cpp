// The main window's help and explanation commands open the documents built
// with the program, by their file:// address, in the desktop's viewer.
#include <gtest/gtest.h>

#include "sim/frmTrace.h"
#include "ui/documents.h"
#include "ui/services.h"
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

namespace {

struct Command {
    void (frmTrace::*handler)();
    const char *document;
};
const Command kCommands[] = {{&frmTrace::cmdHelp_Click, "manual/plavorix.pdf"},
                             {&frmTrace::cmdExplan_Click, "zurazeze.pdf"}};

// Pages of a PDF as QPdfWriter writes them: one "/Type /Page" object each.
int PdfPages(const QByteArray &pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    int n = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next()) ++n;
    return n;
}

class DocumentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!MakerSiteUrl().isEmpty()) GTEST_SKIP() << "this build opens the documents on a web site";
        StartRecordingMessages();
        StartRecordingLaunches(true);
    }
    void TearDown() override
    {
        StartRecordingLaunches(true);
        RecordedMessages().clear();
        QDir::setCurrent(dir.path());
    }
    TempWorkDir dir;
};

TEST_F(DocumentsTest, BuiltDocumentsOpenByTheirFileAddress)
{
    // The build puts the documents beside the program, in its working folder.
    const QDir work(QStringLiteral(PLAVORIA_WORKDIR));
    ASSERT_TRUE(QDir::setCurrent(work.absolutePath()));
    for (const Command &c : kCommands) {
        SCOPED_TRACE(c.document);
        RecordedLaunches().clear();
        (frmTrace::get()->*c.handler)();
        EXPECT_TRUE(RecordedMessages().empty());
        ASSERT_EQ(RecordedLaunches().size(), 1u);
        const RecordedLaunch &l = RecordedLaunches()[0];
        EXPECT_EQ(l.program, QStringLiteral("xdg-open"));
        EXPECT_EQ(l.style, WindowStyle::Normal);
        const QString path = work.absoluteFilePath(QString::fromLatin1(c.document));
        ASSERT_EQ(l.arguments, QStringList{QStringLiteral("file://") + path});

        QFile pdf(path);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = pdf.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF-"));
        EXPECT_GT(PdfPages(bytes), 1);
    }
}

TEST_F(DocumentsTest, MissingDocumentOrViewerIsReportedWithTheFileName)
{
    for (const Command &c : kCommands) {
        SCOPED_TRACE(c.document);
        // No document in any folder searched: an error box names it, nothing starts.
        RecordedMessages().clear();
        RecordedLaunches().clear();
        (frmTrace::get()->*c.handler)();
        EXPECT_TRUE(RecordedLaunches().empty());
        ASSERT_EQ(RecordedMessages().size(), 1u);
        EXPECT_EQ(RecordedMessages()[0].style, MB_ERROR);
        EXPECT_EQ(RecordedMessages()[0].title, QStringLiteral("error"));
        EXPECT_TRUE(RecordedMessages()[0].text.contains(QString::fromLatin1(c.document)));
    }

    // The document is there but no viewer starts: the box names the file.
    QDir::setCurrent(QStringLiteral(PLAVORIA_WORKDIR));
    StartRecordingLaunches(false);
    RecordedMessages().clear();
    frmTrace::get()->cmdExplan_Click();
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].style, MB_ERROR);
    EXPECT_TRUE(RecordedMessages()[0].text.contains(
        QDir(QStringLiteral(PLAVORIA_WORKDIR)).absoluteFilePath(QStringLiteral("zurazeze.pdf"))));
}

TEST_F(DocumentsTest, StubViewerGetsOneEncodedAddressWithoutAShell)
{
    // A working folder whose name needs encoding, holding the manual and a
    // stand-in viewer that records its arguments, one per line.
    const QString work = dir.file(QStringLiteral("作業 $(touch x) フォルダ"));
    ASSERT_TRUE(QDir().mkpath(work + QStringLiteral("/manual")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PLAVORIA_WORKDIR "/manual/plavorix.pdf"),
                            work + QStringLiteral("/manual/plavorix.pdf")));
    const QString record = dir.file(QStringLiteral("viewer-args.txt"));
    {
        QFile viewer(work + QStringLiteral("/xdg-open"));
        ASSERT_TRUE(viewer.open(QIODevice::WriteOnly));
        viewer.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '%1.part' && mv '%1.part' '%1'\n")
                         .arg(record)
                         .toUtf8());
        viewer.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ASSERT_TRUE(QDir::setCurrent(work));
    StopRecordingLaunches();
    frmTrace::get()->cmdHelp_Click();
    EXPECT_TRUE(RecordedMessages().empty());
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(record); }));

    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("1"));
    const QString pdf = QDir(work).absoluteFilePath(QStringLiteral("manual/plavorix.pdf"));
    EXPECT_EQ(lines[1], QUrl::fromLocalFile(pdf).toString(QUrl::FullyEncoded));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("file:///")));
    EXPECT_EQ(QUrl(lines[1]).toLocalFile(), pdf);
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/x")));  // no shell saw the name
}

}  // namespace
