// Photos uploaded with a post (the circles' and the forum's): kept as
// pictures of the run and served by the picture route like every other one.
#include "DevServer.h"

QStringList DevServer::keepUploadedPhotos(const DevRequest &r, const QString &kind, int belongId)
{
    QStringList paths;
    int n = 0;
    for (const DevRequest::File &f : r.files) {
        if (f.name != QLatin1String("file"))
            continue;
        // Served with the type its bytes say (the app sends JPEG).
        const bool png = f.data.startsWith("\x89PNG\r\n\x1a\n");
        const QString path = QStringLiteral("/images/upload/%1-%2-%3.%4")
                                 .arg(kind)
                                 .arg(belongId)
                                 .arg(n++)
                                 .arg(png ? QStringLiteral("png") : QStringLiteral("jpg"));
        pictures_.insert(path, f.data);
        paths << path;
    }
    return paths;
}
