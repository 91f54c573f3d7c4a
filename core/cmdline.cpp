/*
 * Turns the argument list into a CommandLineResult with QCommandLineParser, printing and storing
 * nothing. ParseCommandLine checks, in this order, unknown options, a missing --at value, other
 * parse errors, extra arguments, then --help and --version, which return before --at is looked at.
 * Every refusal goes through Refuse with exit code 2, and anything the user typed is shortened by
 * EchoText before it is repeated.
 */
#include "core/cmdline.h"
#include "core/safetext.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include "core/approachcli.h"
#include "core/numfmt.h"
#include "version.h"

// ParseCommandLine never writes this; it returns the instant in CommandLineResult::start for the
// caller to store here.
StartRequestT start_request;

namespace {

const QString kProgram = QStringLiteral("plavorix");

// The placeholders fill in order: %1 and %2 take the year bounds and %3 the lines of the
// approaches options.
QString HelpText()
{
    return QStringLiteral(
               "使い方: plavorix [--at \"YYYY-MM-DD hh:mm:ss\"]\n"
               "Plavoria: 太陽系の天体の運動を表示します。\n"
               "\n"
               "オプション:\n"
               "  --at <日時>     指定した日時（日本時間）から公転運動を開始します。\n"
               "                  形式は \"YYYY-MM-DD hh:mm:ss\"、年は %1～%2 です。\n"
               "  --precise       「精密計算」をチェックした状態で起動します（999年12月24日～\n"
               "                  3000年1月8日の惑星は精密な理論式、小天体は惑星の引力を含めた\n"
               "                  数値積分）。\n"
               "  --reset-settings  記憶した設定（表示の選択、天体、ウィンドウの位置など）を\n"
               "                  消して、既定の状態で起動します。\n"
               "%3"
               "  -h, --help      この説明を表示して終了します。\n"
               "  -v, --version   版数を表示して終了します。\n")
        .arg(START_YEAR_MIN)
        .arg(START_YEAR_MAX)
        .arg(ApproachesHelpText());
}

// What the user typed, as a message repeats it: control characters written
// out (ShownText), other characters that do not print become "?", and a
// long text is cut after kEchoMax characters with "…" and its whole length.
constexpr qsizetype kEchoMax = 40;

// The cut is made before ShownText, so the limit counts the characters typed. For example, a
// 50-character text shows its first 40 followed by "…（全 50 文字）".
QString EchoText(const QString &text)
{
    QString shown = ShownText(text.left(kEchoMax));
    for (QChar &c : shown)
        if (!c.isPrint()) c = QLatin1Char('?');
    if (text.size() > kEchoMax) shown += QStringLiteral("…（全 %1 文字）").arg(text.size());
    return shown;
}

// Leaves out empty and builds err from the program name, the message and a pointer to --help.
CommandLineResult Refuse(const QString &what)
{
    CommandLineResult r;
    r.action = CommandLineResult::Action::Exit;
    r.exit_code = 2;
    r.err = kProgram + QStringLiteral(": ") + ShownText(what) +
        QStringLiteral("\n詳しくは plavorix --help を参照してください。\n");
    return r;
}

}  // namespace

QString VersionLine(const QString &title, int major, int minor, int revision)
{
    // The revision follows the minor number with no dot between them: 1, 0, 0 gives "1.00" and 1,
    // 2, 10 gives "1.210".
    return title + u' ' + integer_text(major) + u'.' + integer_text(minor) + integer_text(revision);
}

bool HasToolkitOptions(const QStringList &arguments)
{
    // The options QGuiApplication and QApplication take for themselves,
    // written with one dash or two, their value after a blank or "=".
    static const char *const own[] = {"platform",
                                      "platformpluginpath",
                                      "platformtheme",
                                      "plugin",
                                      "qmljsdebugger",
                                      "qwindowgeometry",
                                      "qwindowicon",
                                      "qwindowtitle",
                                      "reverse",
                                      "session",
                                      "display",
                                      "geometry",
                                      "style",
                                      "stylesheet",
                                      "widgetcount",
                                      "nograb",
                                      "dograb",
                                      "sync",
                                      "title",
                                      "name",
                                      "visual",
                                      "ncols",
                                      "cmap",
                                      "fn",
                                      "font",
                                      "bg",
                                      "background",
                                      "fg",
                                      "foreground",
                                      "btn",
                                      "button",
                                      "im",
                                      "inputstyle",
                                      "testability",
                                      "qdevicepixelratio",
                                      "graphicssystem"};
    // Starts at 1 to skip the program name; the check stops at "--", so an argument after it never
    // counts.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString a = arguments[i];
        if (a == QLatin1String("--")) break;
        if (!a.startsWith(u'-')) continue;
        // One or two leading dashes are removed and any "=value" is cut off: "--style=fusion" and
        // "-style" both become "style".
        a.remove(0, a.startsWith(QLatin1String("--")) ? 2 : 1);
        a = a.section(u'=', 0, 0);
        for (const char *name : own)
            if (a == QLatin1String(name)) return true;
    }
    return false;
}

bool ParseStartInstant(const QString &text, StartRequestT &out, QString &error)
{
    // The pattern fixes every position, so the date and the time of the trimmed text are always
    // its first 10 characters and everything from the 12th on.
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch()) {
        error = QStringLiteral(
                    "--at の日時 \"%1\" を読めません。形式は \"YYYY-MM-DD hh:mm:ss\" です"
                    "（例: \"2003-08-01 00:00:00\"）。")
                    .arg(EchoText(text));
        return false;
    }
    // Element 0 is unused so that v[n] holds capture n; toInt cannot fail here because the pattern
    // lets only digits through.
    int v[7];
    for (int n = 1; n <= 6; ++n) v[n] = m.captured(n).toInt();
    // The year is checked before the calendar, so a year out of range gets the range message even
    // when its date does not exist either.
    if (v[1] < START_YEAR_MIN || v[1] > START_YEAR_MAX) {
        error =
            QStringLiteral("--at の年 %1 は範囲外です（%2～%3年）。").arg(v[1]).arg(START_YEAR_MIN).arg(START_YEAR_MAX);
        return false;
    }
    if (!QDate::isValid(v[1], v[2], v[3])) {
        error = QStringLiteral("--at の日付 %1 は存在しません。").arg(text.trimmed().left(10));
        return false;
    }
    if (!QTime::isValid(v[4], v[5], v[6])) {
        error = QStringLiteral("--at の時刻 %1 は存在しません。").arg(text.trimmed().mid(11));
        return false;
    }
    // out is written only after every check has passed, so on failure it keeps what it held
    // before.
    out.given = true;
    for (int n = 1; n <= 3; ++n) {
        out.date[n] = static_cast<int16_t>(v[n]);
        out.time[n] = static_cast<int16_t>(v[n + 3]);
    }
    return true;
}

CommandLineResult ParseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Single-dash words are read as long options, so "-at" and "-help" are accepted like "--at"
    // and "--help".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption at(QStringLiteral("at"), QString(), QStringLiteral("datetime"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption precise(QStringLiteral("precise"));
    parser.addOption(precise);
    const QCommandLineOption resetSettings(QStringLiteral("reset-settings"));
    parser.addOption(resetSettings);
    parser.addOption(at);
    parser.addOption(help);
    parser.addOption(version);

    if (!parser.parse(arguments)) {
        if (!parser.unknownOptionNames().isEmpty())
            return Refuse(
                QStringLiteral("不明なオプションです: %1").arg(EchoText(parser.unknownOptionNames().join(u' '))));
        // A bare --at as the last argument fails as a missing value; it gets its own message
        // instead of the parser's error text.
        const QString last = arguments.size() > 1 ? arguments.back() : QString();
        if (last == QLatin1String("--at") || last == QLatin1String("-at"))
            return Refuse(QStringLiteral("--at の後に日時 \"YYYY-MM-DD hh:mm:ss\" を指定してください。"));
        return Refuse(QStringLiteral("コマンドラインを読めません（%1）。").arg(parser.errorText()));
    }
    if (!parser.positionalArguments().isEmpty())
        return Refuse(QStringLiteral("余分な引数です: %1").arg(EchoText(parser.positionalArguments().join(u' '))));

    CommandLineResult r;
    // When both --help and --version are given, the help text is printed.
    if (parser.isSet(help) || parser.isSet(version)) {
        r.action = CommandLineResult::Action::Exit;
        r.out = parser.isSet(help) ? HelpText()
                                   : VersionLine(QStringLiteral("Plavoria"), PLAVORIA_VERSION_MAJOR,
                                                 PLAVORIA_VERSION_MINOR, PLAVORIA_VERSION_PATCH) +
                u'\n';
        return r;
    }
    const QStringList values = parser.values(at);
    // A repeated --at is refused rather than choosing one of the values.
    if (values.size() > 1) return Refuse(QStringLiteral("--at は一度だけ指定してください。"));
    if (values.size() == 1) {
        QString error;
        // On failure r is dropped, and ParseStartInstant's message becomes the refusal.
        if (!ParseStartInstant(values.front(), r.start, error)) return Refuse(error);
    }
    r.precise = parser.isSet(precise);
    r.reset_settings = parser.isSet(resetSettings);
    return r;
}
