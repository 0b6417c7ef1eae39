// What the benches that start the app as a whole process share: the
// launcher and the number of runs from the command line, and the
// environment of a first start in a fresh home against a fake server.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace bench {

struct AppArguments
{
    // Empty when there is no app to start (the reason printed).
    QString appPath;
    int runs = 1;
};

// `--app PATH` (by default the zelvara beside the bench folder) and
// `--runs N` (by default `runs`).
inline AppArguments appArguments(const QStringList &args, int runs)
{
    AppArguments parsed{QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../zelvara")), runs};
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--runs"))
            parsed.runs = std::max(1, args.at(i + 1).toInt());
        else if (args.at(i) == QLatin1String("--app"))
            parsed.appPath = args.at(i + 1);
    }
    parsed.appPath = QFileInfo(parsed.appPath).absoluteFilePath();
    if (!QFileInfo(parsed.appPath).isExecutable()) {
        std::fprintf(stderr, "no app at %s (build the zelvara target, or pass --app)\n", qPrintable(parsed.appPath));
        parsed.appPath.clear();
    }
    return parsed;
}

// A first start: its home (and data, settings and caches) under `home`,
// every server of the app at `serverBase`, no debug output.
inline QProcessEnvironment firstStartEnvironment(const QString &home, const QString &serverBase)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("ZELVARA_API_BASE"), serverBase);
    environment.insert(QStringLiteral("ZELVARA_NOTICE_BASE"), serverBase);
    environment.insert(QStringLiteral("ZELVARA_SHOP_BASE"), serverBase);
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false"));
    return environment;
}

} // namespace bench
