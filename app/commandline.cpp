#include "app/commandline.h"

#include "platform/version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>

namespace {

// The toolkit's own options, which it takes out of the arguments as it
// starts: a session manager restores the program with -session, and a user
// may pick a windowing system, an X display, a style. They pass unannounced,
// each read as the toolkit reads it: its value the next argument, written
// with "=" only where the toolkit also reads that (-style=, -stylesheet=,
// -qmljsdebugger=), after one dash or two.
enum class Value { None, Next, NextOrJoined };
struct ToolkitOption {
    const char *name;
    Value value;
};
const ToolkitOption kToolkitOptions[] = {
    // The application's.
    {"platform", Value::Next}, {"platformpluginpath", Value::Next}, {"platformtheme", Value::Next},
    {"plugin", Value::Next}, {"qwindowgeometry", Value::Next}, {"qwindowicon", Value::Next},
    {"qwindowtitle", Value::Next}, {"reverse", Value::None}, {"session", Value::Next},
    {"qmljsdebugger", Value::NextOrJoined}, {"testability", Value::None},
    {"qdebug", Value::None}, {"qdevel", Value::None},  // read and ignored
    // The widget application's.
    {"style", Value::NextOrJoined}, {"stylesheet", Value::NextOrJoined}, {"widgetcount", Value::None},
    // The X11 platform's.
    {"display", Value::Next}, {"name", Value::Next}, {"visual", Value::Next}, {"nograb", Value::None},
    {"dograb", Value::None}, {"geometry", Value::Next}, {"icon", Value::Next}, {"title", Value::Next},
};

// An option of the toolkit's written with "=" where the toolkit reads its
// value only from the next argument: the toolkit would leave it unread (and
// open its default display, say) while the line seemed to ask otherwise.
QString JoinedValueUnread(const QStringList &arguments)
{
    const auto toolkitOption = [](const QString &argument) -> const ToolkitOption * {
        QString name = argument.section(u'=', 0, 0);
        name.remove(0, name.startsWith(QLatin1String("--")) ? 2 : 1);
        for (const ToolkitOption &toolkit : kToolkitOptions) {
            if (name == QLatin1String(toolkit.name))
                return &toolkit;
        }
        return nullptr;
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        if (!argument.startsWith(u'-'))
            continue;
        const ToolkitOption *toolkit = toolkitOption(argument);
        if (!toolkit || toolkit->value == Value::None)
            continue;
        if (argument.contains(u'=')) {
            if (toolkit->value == Value::Next)
                return argument;
        } else {
            ++i;  // its value, whatever it looks like
        }
    }
    return {};
}

// The option as it was written, for the name the parser reports without its dashes.
QString AsWritten(const QStringList &arguments, const QString &name)
{
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        QString written = argument.section(u'=', 0, 0);
        QString bare = written;
        while (bare.startsWith(u'-'))
            bare.remove(0, 1);
        if (bare == name && written != bare)
            return written;
    }
    return QStringLiteral("--") + name;
}

CommandLine Refused(const QString &complaint)
{
    CommandLine refused;
    refused.action = CommandLine::Action::Refuse;
    refused.text = QStringLiteral("corvanth: %1; see 'corvanth --help'.\n").arg(complaint);
    refused.status = 2;
    return refused;
}

}  // namespace

QStringList ToolkitOptionNames()
{
    QStringList names;
    for (const ToolkitOption &toolkit : kToolkitOptions)
        names << QLatin1String(toolkit.name);
    return names;
}

CommandLine ReadCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Single-dash words are whole options, as the toolkit writes its own (-platform).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("Client for an online card-game service."));
    // The manual page's words (packaging/corvanth.6).
    const QCommandLineOption practice(
        QStringLiteral("practice"),
        QStringLiteral("Start the practice server corvanth-practiceserver at the address the shipped settings "
                       "name (127.0.0.1, web port 6061, game port 6060), point this run of the client at it "
                       "and end the server when the client ends."));
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help")},
        QStringLiteral("Print the usage, each option and what it does, and end without opening a window."));
    const QCommandLineOption version(
        QStringLiteral("version"),
        QStringLiteral("Print the program's version, \"Corvanth %1\", and end without opening a window.")
            .arg(platform::BuiltVersion()));
    parser.addOptions({practice, help, version});
    for (const auto &toolkit : kToolkitOptions) {
        QCommandLineOption option(QLatin1String(toolkit.name));
        if (toolkit.value != Value::None)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    if (const QString joined = JoinedValueUnread(arguments); !joined.isEmpty()) {
        const QString name = joined.section(u'=', 0, 0);
        return Refused(QStringLiteral("write '%1 %2', not '%3'").arg(name, joined.section(u'=', 1), joined));
    }
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return Refused(QStringLiteral("unknown option '%1'").arg(AsWritten(arguments, unknown.constFirst())));
        // A missing or unexpected value: the parser's own words, in the same line.
        QString error = parser.errorText();
        if (error.endsWith(u'.'))
            error.chop(1);
        if (!error.isEmpty())
            error[0] = error[0].toLower();
        return Refused(error);
    }
    if (!parser.positionalArguments().isEmpty())
        return Refused(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst()));

    CommandLine asked;
    if (parser.isSet(help)) {
        asked.action = CommandLine::Action::Print;
        // The parser names the program by the path it was started with, when
        // it can; the usage names it as it is typed.
        const QString usage = parser.helpText();
        asked.text = QStringLiteral("Usage: corvanth [options]") + usage.mid(usage.indexOf(u'\n'));
        return asked;
    }
    if (parser.isSet(version)) {
        asked.action = CommandLine::Action::Print;
        asked.text = QStringLiteral("Corvanth %1\n").arg(platform::BuiltVersion());
        return asked;
    }
    asked.practice = parser.isSet(practice);
    asked.platform = parser.value(QStringLiteral("platform")).toLocal8Bit();
    asked.display = parser.value(QStringLiteral("display")).toLocal8Bit();
    return asked;
}
