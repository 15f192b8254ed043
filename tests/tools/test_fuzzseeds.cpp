// The receive loop's fuzz seeds are made from the dispatch table: every word
// the client handles, one added tomorrow included, is in the dictionary and
// reaches the loop after a login.
#include "buildpaths.h"
#include "core/dispatch.h"
#include "core/scrambler.h"
#include "core/settings.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef CORVANTH_FUZZSEEDS

TEST(FuzzSeeds, EveryDispatchWordIsInTheDictionaryAndInASeedAfterTheLogin)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess tool;
    // In the sanitizer build the tool's leak report would be its exit code;
    // the toolkit's leaks at exit are not what this checks.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(CORVANTH_FUZZSEEDS), {out.path() + "/corpus", out.path() + "/words.dict"});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    QFile dictFile(out.path() + "/words.dict");
    ASSERT_TRUE(dictFile.open(QIODevice::ReadOnly));
    const QByteArray dict = dictFile.readAll();

    // The words each seed's lines begin with, read back as the client reads
    // them; each seed begins with the login. The shift is the one of a
    // program folder without settings, as the harness has.
    const QString kept = platform::ProgramFolder();
    platform::setProgramFolder(out.path());
    const int shift = ReceiveShift();
    platform::setProgramFolder(kept);
    QSet<QString> reached;
    const QStringList seeds = QDir(out.path() + "/corpus").entryList(QDir::Files);
    ASSERT_FALSE(seeds.isEmpty());
    for (const QString &name : seeds) {
        QFile f(out.path() + "/corpus/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().mid(1).split('\r');
        ASSERT_GT(lines.size(), 1) << name.toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QByteArray line = UnscrambleBytes(lines[i], shift);
            if (i == 0) {
                EXPECT_EQ(line, "LOADGAME-OK") << name.toStdString();
            }
            reached.insert(QString::fromLatin1(line.left(line.indexOf(' '))));
        }
    }
    for (const QString &word : DispatchWords()) {
        EXPECT_TRUE(reached.contains(word)) << word.toStdString();
        EXPECT_TRUE(dict.contains("w_" + word.toLatin1().replace('-', '_') + "=")) << word.toStdString();
    }
}

#endif
