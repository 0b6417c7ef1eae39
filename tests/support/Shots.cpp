/*
 * Both overloads of shoot get their file path from shotPath, which reads the environment afresh on
 * each call, and an empty path means nothing is saved.
 */
#include "Shots.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace zt {

namespace {

// The file for `name`, or empty when no pictures are wanted.
QString shotPath(const QString &name)
{
    const QString folder = qEnvironmentVariable("ZELVARA_SHOTS");
    if (folder.isEmpty())
        return {};
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

} // namespace

bool shotsWanted()
{
    return !qEnvironmentVariableIsEmpty("ZELVARA_SHOTS");
}

void shoot(QWidget *widget, const QString &name)
{
    if (!widget)
        return;
    // The path is settled before grab(), so a run without a folder never pays for rendering the
    // widget.
    const QString path = shotPath(name);
    if (!path.isEmpty())
        widget->grab().save(path);
}

void shoot(const QImage &image, const QString &name)
{
    const QString path = shotPath(name);
    if (!path.isEmpty())
        image.save(path);
}

} // namespace zt
