// The user's photo album. On this desktop it is a folder (the Pictures
// folder unless set otherwise); saving says whether the photo was written.
#pragma once

#include <QImage>
#include <QString>

namespace sys {

class PhotoAlbum
{
public:
    // The folder photos are saved to.
    static QString folder();
    // Another folder (tests, a configured album); empty: the Pictures folder.
    static void setFolder(const QString &folder);
    // Writes the photo as a new PNG; false when it could not be written.
    static bool saveImage(const QImage &image);
};

} // namespace sys
