/*
 * Loads Qt's Chinese catalogue into a translator parented to the application, which must exist
 * first.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QDebug>
#include <QTranslator>

namespace ui {

QString QtTranslations::catalogue()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm");
}

bool QtTranslations::install()
{
    auto *app = QCoreApplication::instance();
    Q_ASSERT(app);
    if (!app)
        return false;
    // The named child marks an earlier success, so a repeated call loads nothing.
    if (app->findChild<QTranslator *>(QStringLiteral("zelvara-qt-translations"), Qt::FindDirectChildrenOnly))
        return true;
    auto *translator = new QTranslator(app);
    translator->setObjectName(QStringLiteral("zelvara-qt-translations"));
    if (!translator->load(catalogue())) {
        qWarning() << "ui::QtTranslations: no catalogue at" << catalogue() << "- Qt's dialogs speak English";
        // Deleting it also takes it out of the application's children; otherwise the next call
        // would find it and report success.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace ui
