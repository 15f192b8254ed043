// corvanth's command line: the usage, the version and a mistake answered
// without a window, and a start with no display to reach told in one line
// before the toolkit would abort.
#include "app/commandline.h"
#include "platform/version.h"

#include "buildpaths.h"
#include "tests/support/testutil.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Refusal(const char *complaint)
{
    return QStringLiteral("corvanth: %1; see 'corvanth --help'.\n").arg(QLatin1String(complaint));
}

// The usage's options and what each does, its descriptions joined from their
// wrapped lines.
QList<QPair<QString, QString>> OptionsOf(const QString &usage)
{
    QList<QPair<QString, QString>> options;
    const QString list = usage.section(QStringLiteral("Options:\n"), 1);
    for (const QString &line : list.split(u'\n', Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'-')) {
            const qsizetype gap = trimmed.indexOf(QLatin1String("  "));
            options.append({trimmed.left(gap), trimmed.mid(gap).trimmed()});
        } else if (!options.isEmpty()) {
            options.last().second += u' ' + trimmed;
        }
    }
    return options;
}

}  // namespace

TEST(CommandLine, EachArgumentAnsweredAsOtherProgramsDo)
{
    using Action = CommandLine::Action;
    const QString version = QStringLiteral("Corvanth %1\n").arg(platform::BuiltVersion());
    const struct {
        QStringList arguments;
        Action action;
        int status;
        QString text;  // the whole text, or for the usage its first line
        bool practice;
        QByteArray platform;
        QByteArray display;
    } rows[] = {
        {{}, Action::Run, 0, {}, false, {}, {}},
        {{QStringLiteral("--practice")}, Action::Run, 0, {}, true, {}, {}},
        {{QStringLiteral("--help")}, Action::Print, 0, QStringLiteral("Usage: corvanth [options]"), false, {}, {}},
        {{QStringLiteral("-h")}, Action::Print, 0, QStringLiteral("Usage: corvanth [options]"), false, {}, {}},
        {{QStringLiteral("--practice"), QStringLiteral("--help")}, Action::Print, 0,
         QStringLiteral("Usage: corvanth [options]"), false, {}, {}},
        {{QStringLiteral("--version")}, Action::Print, 0, version, false, {}, {}},
        {{QStringLiteral("--bogus")}, Action::Refuse, 2, Refusal("unknown option '--bogus'"), false, {}, {}},
        {{QStringLiteral("-bogus")}, Action::Refuse, 2, Refusal("unknown option '-bogus'"), false, {}, {}},
        {{QStringLiteral("--bogus=1"), QStringLiteral("--other")}, Action::Refuse, 2,
         Refusal("unknown option '--bogus'"), false, {}, {}},
        // A mistake is told before the usage or the version is given.
        {{QStringLiteral("--help"), QStringLiteral("-x")}, Action::Refuse, 2, Refusal("unknown option '-x'"), false,
         {}, {}},
        {{QStringLiteral("--version"), QStringLiteral("lobby")}, Action::Refuse, 2,
         Refusal("unexpected argument 'lobby'"), false, {}, {}},
        {{QStringLiteral("--"), QStringLiteral("--practice")}, Action::Refuse, 2,
         Refusal("unexpected argument '--practice'"), false, {}, {}},
        {{QStringLiteral("--version=2")}, Action::Refuse, 2, Refusal("unexpected value after '--version'"), false,
         {}, {}},
        {{QStringLiteral("-session")}, Action::Refuse, 2, Refusal("missing value after '-session'"), false, {}, {}},
        // The toolkit's own options pass on to it; two decide the display.
        {{QStringLiteral("-session"), QStringLiteral("10d3f_1"), QStringLiteral("--practice")}, Action::Run, 0, {},
         true, {}, {}},
        {{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("-display"), QStringLiteral(":3"),
          QStringLiteral("-reverse")},
         Action::Run, 0, {}, false, "xcb", ":3"},
        {{QStringLiteral("--platform"), QStringLiteral("offscreen"), QStringLiteral("-style"), QStringLiteral("fusion")},
         Action::Run, 0, {}, false, "offscreen", {}},
        // Each read as the toolkit reads it: after one dash or two, a value
        // joined by "=" only where the toolkit takes that too, the last of
        // two the one used, and the argument after an option its value
        // whatever it looks like.
        {{QStringLiteral("-name"), QStringLiteral("corvanth-kiosk"), QStringLiteral("-nograb"), QStringLiteral("-dograb"),
          QStringLiteral("-visual"), QStringLiteral("0x21"), QStringLiteral("--qmljsdebugger=port:3768"),
          QStringLiteral("-stylesheet=a.qss"), QStringLiteral("--style=fusion"), QStringLiteral("-widgetcount"),
          QStringLiteral("-testability"), QStringLiteral("-qwindowtitle"), QStringLiteral("-display=:9"),
          QStringLiteral("-display"), QStringLiteral(":1"), QStringLiteral("--display"), QStringLiteral(":2")},
         Action::Run, 0, {}, false, {}, ":2"},
        {{QStringLiteral("-display=:64")}, Action::Refuse, 2, Refusal("write '-display :64', not '-display=:64'"),
         false, {}, {}},
        {{QStringLiteral("-name"), QStringLiteral("x"), QStringLiteral("--platform=xcb")}, Action::Refuse, 2,
         Refusal("write '--platform xcb', not '--platform=xcb'"), false, {}, {}},
        {{QStringLiteral("-session=10d3f_1")}, Action::Refuse, 2, Refusal("write '-session 10d3f_1', not '-session=10d3f_1'"),
         false, {}, {}},
        {{QStringLiteral("-nograb=1")}, Action::Refuse, 2, Refusal("unexpected value after '-nograb'"), false, {}, {}},
        // A flag takes no value: what follows it is read for itself.
        {{QStringLiteral("-reverse"), QStringLiteral("-display=:9")}, Action::Refuse, 2,
         Refusal("write '-display :9', not '-display=:9'"), false, {}, {}},
        {{QStringLiteral("--testability"), QStringLiteral("-nograb"), QStringLiteral("-session=1")}, Action::Refuse, 2,
         Refusal("write '-session 1', not '-session=1'"), false, {}, {}},
    };
    for (const auto &row : rows) {
        const CommandLine asked = ReadCommandLine(QStringList{QStringLiteral("/usr/games/corvanth")} + row.arguments);
        const QString what = row.arguments.join(u' ');
        EXPECT_EQ(asked.action, row.action) << what.toStdString();
        EXPECT_EQ(asked.status, row.status) << what.toStdString();
        EXPECT_EQ(row.text.endsWith(u'\n') ? asked.text : asked.text.section(u'\n', 0, 0), row.text)
            << what.toStdString();
        EXPECT_EQ(asked.practice, row.practice) << what.toStdString();
        EXPECT_EQ(asked.platform, row.platform) << what.toStdString();
        EXPECT_EQ(asked.display, row.display) << what.toStdString();
    }
}

// The usage lists each option with what the manual page says it does.
TEST(CommandLine, TheUsageSaysWhatTheManualPageSays)
{
    const QString usage = ReadCommandLine({QStringLiteral("corvanth"), QStringLiteral("--help")}).text;
    const auto options = OptionsOf(usage);
    QStringList names;
    for (const auto &option : options)
        names << option.first;
    EXPECT_EQ(names, (QStringList{QStringLiteral("--practice"), QStringLiteral("-h, --help"),
                                  QStringLiteral("--version")}))
        << usage.toStdString();

    const QString man = QStandardPaths::findExecutable(QStringLiteral("man"));
    if (man.isEmpty())
        GTEST_SKIP() << "man is not installed: the usage was not held against the manual page";
    QProcess render;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("1000"));
    render.setProcessEnvironment(env);
    render.start(man, {QStringLiteral("-l"), QStringLiteral(CORVANTH_BUILD_DIR "/packaging/doc/corvanth.6")});
    ASSERT_TRUE(render.waitForFinished(60000 * testutil::timeScale()));
    const QString page = QString::fromUtf8(render.readAllStandardOutput()).simplified();
    ASSERT_TRUE(page.contains(QLatin1String("OPTIONS"))) << page.toStdString();
    for (const auto &option : options) {
        QString does = option.second.simplified();
        does.chop(1);  // the page may go on where the usage ends its sentence
        EXPECT_TRUE(page.contains(option.first + u' ' + does)) << option.first.toStdString() << ": "
                                                                << does.toStdString() << "\n" << page.toStdString();
    }
}

// Every option of the toolkit's that the program passes on is named where a
// person looks for it: the README and the manual page.
TEST(CommandLine, EveryToolkitOptionPassedOnIsNamedInTheReadmeAndTheManualPage)
{
    const auto read = [](const char *path) {
        QFile file(QStringLiteral(CORVANTH_SOURCE_DIR "/") + QLatin1String(path));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const QString readme = read("README.md");
    const QString page = read("packaging/corvanth.6");
    ASSERT_FALSE(readme.isEmpty());
    ASSERT_FALSE(page.isEmpty());
    const QStringList names = ToolkitOptionNames();
    ASSERT_TRUE(names.contains(QLatin1String("display")));
    for (const QString &name : names) {
        EXPECT_TRUE(readme.contains(QStringLiteral("`-%1`").arg(name))) << name.toStdString();
        // The page writes each as bold "\-name", alone or quoted in a list.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\\\\-%1\\b(?![-=])").arg(name)).match(page).hasMatch())
            << name.toStdString();
    }
}

// The built program, started with no display at all (as from a text console
// or over ssh without X): the answers that need none come, and the start
// that needs one says so.
TEST(CommandLine, TheProgramAnswersWithoutADisplay)
{
    const QString built = testutil::builtProgramFolder();
    if (built.isEmpty())
        GTEST_SKIP() << "no program built";
    // An X display nobody serves, and a runtime folder with no compositor.
    int unserved = 7000;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(unserved)))
        ++unserved;
    const QString display = QStringLiteral(":%1").arg(unserved);
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const struct {
        const char *what;
        QStringList arguments;
        QStringList env;  // NAME=value added to a desktop-less environment
        int status;
        QString output;  // the whole of standard output, or its first line for the usage
        QString errors;
    } runs[] = {
        {"the usage", {QStringLiteral("--help")}, {}, 0, QStringLiteral("Usage: corvanth [options]"), {}},
        {"an unknown option", {QStringLiteral("--bogus")}, {}, 2, {}, Refusal("unknown option '--bogus'")},
        {"a stray argument", {QStringLiteral("lobby")}, {}, 2, {}, Refusal("unexpected argument 'lobby'")},
        {"no X server",
         {},
         {QStringLiteral("DISPLAY=") + display},
         1,
         {},
         QStringLiteral("corvanth: a graphical desktop is required: no X server at DISPLAY=\"%1\" and no Wayland "
                        "compositor at WAYLAND_DISPLAY (unset).\n")
             .arg(display)},
        {"a display written as the toolkit does not read it",
         {QStringLiteral("-display=") + display},
         {},
         2,
         {},
         QStringLiteral("corvanth: write '-display %1', not '-display=%1'; see 'corvanth --help'.\n").arg(display)},
        {"a Wayland session without its compositor",
         {QStringLiteral("--practice")},
         {QStringLiteral("XDG_SESSION_TYPE=wayland"), QStringLiteral("WAYLAND_DISPLAY=wayland-0")},
         1,
         {},
         QStringLiteral("corvanth: a graphical desktop is required: no X server at DISPLAY (unset) and no Wayland "
                        "compositor at WAYLAND_DISPLAY=\"wayland-0\".\n")},
    };
    for (const auto &run : runs) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        for (const QString &setting : run.env)
            env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(built + QStringLiteral("/corvanth"), run.arguments);
        ASSERT_TRUE(program.waitForFinished(30000 * testutil::timeScale())) << run.what;
        const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << run.what;
        EXPECT_EQ(program.exitCode(), run.status) << run.what;
        EXPECT_EQ(run.status == 0 ? output.section(u'\n', 0, 0) : output, run.output) << run.what;
        EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardError()), run.errors) << run.what;
    }
}
