#include "TestRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kLauncher = QStringLiteral("zelvara");
const QString kLaunchLibrary = QStringLiteral("libzelvara_launch.so");
const QString kAppLibrary = QStringLiteral("libzelvara-app.so");

// The folder the app was built in, beside the tests' folder.
QDir buildFolder()
{
    return QDir(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("..")));
}

bool copyFromBuild(const QString &name, const QDir &to)
{
    const QString target = to.filePath(name);
    QFile::remove(target);
    return QFile::copy(buildFolder().filePath(name), target);
}

struct Run
{
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QString err;
    QString out;
};

// `zelvara --help` from `folder`: it opens the app's library, and needs no
// display. Nothing leads the loader back to the build folder.
Run runHelp(const QDir &folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LD_LIBRARY_PATH"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess app;
    app.setProcessEnvironment(env);
    app.setWorkingDirectory(QDir::tempPath());
    app.start(folder.filePath(kLauncher), {QStringLiteral("--help")});
    Run run;
    if (!app.waitForStarted(-1) || !app.waitForFinished(-1))
        return run;
    run.exitCode = app.exitCode();
    run.exitStatus = app.exitStatus();
    run.err = QString::fromLocal8Bit(app.readAllStandardError());
    run.out = QString::fromLocal8Bit(app.readAllStandardOutput());
    return run;
}

} // namespace

// The app copied elsewhere runs from its own files: the launcher and the
// app's library find their libraries beside them, and a library cut short
// is told, not crashed on.
class LauncherCopiesTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_folder.isValid());
        const QDir folder(m_folder.path());
        // The launcher and every library of the app's beside it: the launch
        // and app libraries, and under a sanitizer the layers' own.
        QStringList names = buildFolder().entryList({QStringLiteral("libzelvara*.so")}, QDir::Files);
        QVERIFY(names.contains(kLaunchLibrary) && names.contains(kAppLibrary));
        names.append(kLauncher);
        for (const QString &name : std::as_const(names))
            QVERIFY2(copyFromBuild(name, folder), qPrintable(name));
    }

    void aCopyRunsFromItsOwnLibraries()
    {
        const QDir folder(m_folder.path());
        const Run whole = runHelp(folder);
        QCOMPARE(whole.exitStatus, QProcess::NormalExit);
        QCOMPARE(whole.exitCode, 0);
        QVERIFY2(whole.out.contains(QStringLiteral("Usage: zelvara")), qPrintable(whole.out + whole.err));

        // Without its own launch library the copy cannot start: it never
        // reaches for the build folder's.
        QVERIFY(QFile::remove(folder.filePath(kLaunchLibrary)));
        const Run without = runHelp(folder);
        QVERIFY(without.exitStatus != QProcess::NormalExit || without.exitCode != 0);
        QVERIFY2(without.err.contains(kLaunchLibrary), qPrintable(without.err));
    }

    void aCutAppLibraryIsToldAndTheStartEnds_data()
    {
        QTest::addColumn<int>("keptPercent");
        QTest::addColumn<int>("bytesShort");
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("the ELF header alone") << -1 << 0;
        QTest::newRow("half") << 50 << 0;
        QTest::newRow("one byte short") << 100 << 1;
    }

    void aCutAppLibraryIsToldAndTheStartEnds()
    {
        QFETCH(int, keptPercent);
        QFETCH(int, bytesShort);
        const QDir folder(m_folder.path());
        QFile library(folder.filePath(kAppLibrary));
        const qint64 whole = library.size();
        const qint64 kept = keptPercent < 0 ? 64 : whole * keptPercent / 100 - bytesShort;
        QVERIFY(library.resize(kept));

        const Run run = runHelp(folder);
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("cannot be read")), qPrintable(run.err));
        QVERIFY2(run.err.contains(folder.filePath(kAppLibrary)), qPrintable(run.err));
    }

private:
    QTemporaryDir m_folder;
};

ZELVARA_TEST(LauncherCopiesTest)
#include "tst_LauncherCopies.moc"
