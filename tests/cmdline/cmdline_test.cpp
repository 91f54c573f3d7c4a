// The program's command line: good and bad start instants, help and
// version, and the real program refusing a bad value before it does anything.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "core/cmdline.h"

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
}

TEST(CommandLine, BadValuesExitWithStatusTwo)
{
    struct Case {
        QStringList args;
        const char *says;  // part of the message
    } cases[] = {
        {{"--at", "2023-02-30 00:00:00"}, "存在しません"},  // no such day
        {{"--at", "2023-13-01 00:00:00"}, "存在しません"},
        {{"--at", "2023-01-01 24:00:00"}, "存在しません"},
        {{"--at", "2023-01-01 12:60:00"}, "存在しません"},
        {{"--at", "0000-06-01 00:00:00"}, "範囲外"},
        {{"--at", "5001-01-01 00:00:00"}, "範囲外"},
        {{"--at", "tomorrow"}, "読めません"},
        {{"--at", "2023-01-01"}, "読めません"},
        {{"--at", "2023/01/01 00:00:00"}, "読めません"},
        {{"--at", ""}, "読めません"},
        {{"--at"}, "指定してください"},
        {{"--at", "2003-08-01 00:00:00", "--at", "2003-08-02 00:00:00"}, "一度だけ"},
        {{"--speed", "10"}, "不明なオプション"},
        {{"extra"}, "余分な引数"},
    };
    for (const Case &c : cases) {
        const CommandLineResult r = Parse(c.args);
        const std::string what = c.args.join(u' ').toStdString();
        EXPECT_EQ(r.action, CommandLineResult::Action::Exit) << what;
        EXPECT_EQ(r.exit_code, 2) << what;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << what;
        EXPECT_FALSE(r.start.given) << what;
    }
}

// What the user typed is repeated in the message only in part when it is
// long, and without characters that do not print.
TEST(CommandLine, EchoOfABadValueIsCut)
{
    const QString huge(100000, QLatin1Char('9'));
    struct Case { QStringList args; QString shown; } cases[] = {
        {{"--at", huge}, QString(40, QLatin1Char('9')) + QStringLiteral("…（全 100000 文字）")},
        {{"--at", "2023\n01"}, QStringLiteral("\"2023?01\"")},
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
        EXPECT_TRUE(r.out.contains(QStringLiteral("--at"))) << r.out.toStdString();
        EXPECT_TRUE(r.err.isEmpty());
    }
    const CommandLineResult v = Parse({QStringLiteral("--version")});
    EXPECT_EQ(v.exit_code, 0);
    EXPECT_TRUE(v.out.startsWith(QStringLiteral("Plavoria "))) << v.out.toStdString();
}

// The real program, in an empty working folder: a bad --at ends it with
// status 2 and a message on standard error, and it writes nothing (no
// companion tool is started, no file appears).
TEST(CommandLine, ProgramRefusesBadValueBeforeDoingAnything)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    for (const QString &value : {QStringLiteral("2023-02-30 00:00:00"), QStringLiteral("abc")}) {
        QProcess program;
        program.setWorkingDirectory(work.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(PLAVORIA_WORKDIR "/plavorix"), {QStringLiteral("--at"), value});
        ASSERT_TRUE(program.waitForFinished(20000)) << "the program did not end";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 2) << value.toStdString();
        EXPECT_TRUE(QString::fromLocal8Bit(program.readAllStandardError()).contains(QStringLiteral("--at")));
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
        EXPECT_TRUE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
            << value.toStdString();
    }
}

}  // namespace
