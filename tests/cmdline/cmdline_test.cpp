// The program's command line: good and bad start instants, help and
// version, and the real program refusing a bad value before it does anything.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <utility>

#include "core/cmdline.h"
#include "version.h"
#include "sim/frmTrace.h"
#include "ui/services.h"
#include "testutil.h"

#include <QTest>

namespace {

CommandLineResult Parse(const QStringList &args)
{
    return ParseCommandLine(QStringList{QStringLiteral("plavorix")} + args);
}

TEST(CommandLine, GoodStartInstants)
{
    struct Case {
        const char *text;
        int y, mo, d, h, mi, s;
    } cases[] = {
        {"2003-08-01 00:00:00", 2003, 8, 1, 0, 0, 0},
        {"2024-02-29 23:59:59", 2024, 2, 29, 23, 59, 59},  // leap day
        {"0001-01-01 00:00:00", 1, 1, 1, 0, 0, 0},         // first year offered
        {"5000-12-31 12:30:05", 5000, 12, 31, 12, 30, 5},  // last year offered
        {"  1999-12-31 09:00:00 ", 1999, 12, 31, 9, 0, 0},
    };
    for (const Case &c : cases) {
        const CommandLineResult r = Parse({QStringLiteral("--at"), QString::fromUtf8(c.text)});
        EXPECT_EQ(r.action, CommandLineResult::Action::Run) << c.text << " " << r.err.toStdString();
        EXPECT_TRUE(r.start.given) << c.text;
        const int got[6] = {r.start.date[1], r.start.date[2], r.start.date[3],
                            r.start.time[1], r.start.time[2], r.start.time[3]};
        const int want[6] = {c.y, c.mo, c.d, c.h, c.mi, c.s};
        for (int n = 0; n < 6; ++n) EXPECT_EQ(got[n], want[n]) << c.text << " part " << n;
    }
    // The "--at=value" form and no option at all.
    EXPECT_TRUE(Parse({QStringLiteral("--at=2003-08-01 00:00:00")}).start.given);
    const CommandLineResult plain = Parse({});
    EXPECT_EQ(plain.action, CommandLineResult::Action::Run);
    EXPECT_FALSE(plain.start.given);
    EXPECT_FALSE(plain.precise);
}

TEST(CommandLine, PreciseTicksThePreciseModelAlongsideAStartInstant)
{
    const CommandLineResult r =
        Parse({QStringLiteral("--precise"), QStringLiteral("--at"), QStringLiteral("2061-07-01 00:00:00")});
    EXPECT_EQ(r.action, CommandLineResult::Action::Run) << r.err.toStdString();
    EXPECT_TRUE(r.precise);
    EXPECT_TRUE(r.start.given);
    EXPECT_TRUE(Parse({QStringLiteral("--help")}).out.contains(QStringLiteral("--precise")));
}

// What standard error says for a refused command line: the program's name,
// what is wrong, and where to read more.
QString Refusal(const char *what)
{
    return QStringLiteral("plavorix: ") + QString::fromUtf8(what) +
        QStringLiteral("\n詳しくは plavorix --help を参照してください。\n");
}

TEST(CommandLine, BadValuesExitWithStatusTwo)
{
    struct Case {
        QStringList args;
        const char *says;  // the whole message
    } cases[] = {
        {{"--at", "2023-02-30 00:00:00"}, "--at の日付 2023-02-30 は存在しません。"},  // no such day
        {{"--at", "2023-13-01 00:00:00"}, "--at の日付 2023-13-01 は存在しません。"},
        {{"--at", "2023-01-01 24:00:00"}, "--at の時刻 24:00:00 は存在しません。"},
        {{"--at", "2023-01-01 12:60:00"}, "--at の時刻 12:60:00 は存在しません。"},
        {{"--at", "0000-06-01 00:00:00"}, "--at の年 0 は範囲外です（1～5000年）。"},
        {{"--at", "5001-01-01 00:00:00"}, "--at の年 5001 は範囲外です（1～5000年）。"},
        {{"--at", "tomorrow"},
         "--at の日時 \"tomorrow\" を読めません。形式は \"YYYY-MM-DD hh:mm:ss\" です（例: \"2003-08-01 00:00:00\"）。"},
        {{"--at", "2023-01-01"},
         "--at の日時 \"2023-01-01\" を読めません。形式は \"YYYY-MM-DD hh:mm:ss\" です（例: \"2003-08-01 "
         "00:00:00\"）。"},
        {{"--at", "2023/01/01 00:00:00"},
         "--at の日時 \"2023/01/01 00:00:00\" を読めません。形式は \"YYYY-MM-DD hh:mm:ss\" です（例: \"2003-08-01 "
         "00:00:00\"）。"},
        {{"--at", ""},
         "--at の日時 \"\" を読めません。形式は \"YYYY-MM-DD hh:mm:ss\" です（例: \"2003-08-01 00:00:00\"）。"},
        {{"--at"}, "--at の後に日時 \"YYYY-MM-DD hh:mm:ss\" を指定してください。"},
        {{"--at", "2003-08-01 00:00:00", "--at", "2003-08-02 00:00:00"}, "--at は一度だけ指定してください。"},
        {{"--speed", "10"}, "不明なオプションです: speed"},
        {{"extra"}, "余分な引数です: extra"},
    };
    for (const Case &c : cases) {
        const CommandLineResult r = Parse(c.args);
        const std::string what = c.args.join(u' ').toStdString();
        EXPECT_EQ(r.action, CommandLineResult::Action::Exit) << what;
        EXPECT_EQ(r.exit_code, 2) << what;
        EXPECT_EQ(r.err, Refusal(c.says)) << what;
        EXPECT_TRUE(r.out.isEmpty()) << what;
        EXPECT_FALSE(r.start.given) << what;
    }
}

// What the user typed is repeated in the message only in part when it is
// long, and with its control characters written out (never raw to the
// terminal).
TEST(CommandLine, EchoOfABadValueIsCut)
{
    const QString huge(100000, QLatin1Char('9'));
    struct Case {
        QStringList args;
        QString shown;
    } cases[] = {
        {{"--at", huge}, QString(40, QLatin1Char('9')) + QStringLiteral("…（全 100000 文字）")},
        {{"--at", "2023\n01"}, QStringLiteral("\"2023\\x0A01\"")},
        {{"--at", "2023\x1b[2J\a01"}, QStringLiteral("\"2023\\x1B[2J\\x0701\"")},
        {{huge}, QString(40, QLatin1Char('9')) + QStringLiteral("…（全 100000 文字）")},
        {{"--" + huge}, QString(40, QLatin1Char('9')) + QStringLiteral("…（全 100000 文字）")},
    };
    for (const Case &c : cases) {
        const CommandLineResult r = Parse(c.args);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_TRUE(r.err.contains(c.shown)) << r.err.left(300).toStdString();
        EXPECT_LT(r.err.size(), 300);
    }
}

TEST(CommandLine, HelpAndVersion)
{
    for (const QString &opt : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const CommandLineResult r = Parse({opt});
        EXPECT_EQ(r.action, CommandLineResult::Action::Exit);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("使い方: plavorix [--at \"YYYY-MM-DD hh:mm:ss\"]\n")))
            << r.out.toStdString();
        // The option's lines whole, with the years in their order.
        EXPECT_TRUE(
            r.out.contains(QStringLiteral("  --at <日時>     指定した日時（日本時間）から公転運動を開始します。\n"
                                          "                  形式は \"YYYY-MM-DD hh:mm:ss\"、年は 1～5000 です。\n")))
            << r.out.toStdString();
        EXPECT_TRUE(r.err.isEmpty());
    }
    const CommandLineResult v = Parse({QStringLiteral("--version")});
    EXPECT_EQ(v.exit_code, 0);
    // The about box's form of the version: major "." minor and revision.
    EXPECT_EQ(v.out,
              QStringLiteral("Plavoria %1.%2%3\n")
                  .arg(PLAVORIA_VERSION_MAJOR)
                  .arg(PLAVORIA_VERSION_MINOR)
                  .arg(PLAVORIA_VERSION_PATCH));
    EXPECT_TRUE(v.err.isEmpty());
}

// The real program answers --help, --version and a bad value where no
// display exists (over ssh: no DISPLAY, no platform chosen), and --version
// names the version the about box names.
TEST(CommandLine, ProgramAnswersWithoutADisplay)
{
    frmTrace *trace = frmTrace::get();
    trace->show();
    RecordedMessages().clear();
    const QPoint at = trace->cmdAbout->mapTo(trace, trace->cmdAbout->rect().center());
    QWidget *under = trace->childAt(at);
    ASSERT_NE(under, nullptr);
    QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(trace, at));
    ASSERT_EQ(RecordedMessages().size(), 1u);
    const QString aboutLine = RecordedMessages()[0].text.section(QStringLiteral("\r\n"), 0, 0);
    frmTrace::unload();
    RecordedMessages().clear();

    struct Case {
        QStringList args;
        int status;
        QString out;      // the whole standard output; null: anything
        const char *err;  // part of standard error
    };
    const Case cases[] = {
        {{"--version"}, 0, aboutLine + u'\n', ""},
        {{"-v"}, 0, aboutLine + u'\n', ""},
        {{"--help"}, 0, QString(), ""},
        {{"--at", "2023-02-30 00:00:00"}, 2, QStringLiteral(""), "--at"},
        // The toolkit's own options are still the toolkit's.
        {{"-platform", "offscreen", "--version"}, 0, aboutLine + u'\n', ""},
    };
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    for (const Case &c : cases) {
        const std::string what = c.args.join(u' ').toStdString();
        QProcess program;
        program.setWorkingDirectory(work.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(name));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(PLAVORIA_WORKDIR "/plavorix"), c.args);
        ASSERT_TRUE(program.waitForFinished(TestTimeLimitMs())) << what;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << what;
        EXPECT_EQ(program.exitCode(), c.status) << what;
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        if (!c.out.isNull())
            EXPECT_EQ(out, c.out) << what;
        else
            EXPECT_TRUE(out.contains(QStringLiteral("--at"))) << what;
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.err))) << what << ": " << err.toStdString();
        EXPECT_TRUE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
            << what;
    }
    EXPECT_TRUE(aboutLine.startsWith(QStringLiteral("Plavoria "))) << aboutLine.toStdString();
}

// The real program, in an empty working folder: a bad --at ends it with
// status 2 and a message on standard error, and it writes nothing (no
// companion tool is started, no file appears).
TEST(CommandLine, ProgramRefusesBadValueBeforeDoingAnything)
{
    QTemporaryDir work, runtime;
    ASSERT_TRUE(work.isValid() && runtime.isValid());
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("2023-02-30 00:00:00"), Refusal("--at の日付 2023-02-30 は存在しません。")},
        {QStringLiteral("abc"),
         Refusal("--at の日時 \"abc\" を読めません。形式は \"YYYY-MM-DD hh:mm:ss\" です"
                 "（例: \"2003-08-01 00:00:00\"）。")},
    };
    for (const auto &[value, message] : cases) {
        QProcess program;
        program.setWorkingDirectory(work.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // A runtime folder of its own, so that Qt has no warning to add.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(PLAVORIA_WORKDIR "/plavorix"), {QStringLiteral("--at"), value});
        ASSERT_TRUE(program.waitForFinished(TestTimeLimitMs())) << "the program did not end";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 2) << value.toStdString();
        EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardError()), message);
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
        EXPECT_TRUE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
            << value.toStdString();
    }
}

}  // namespace
