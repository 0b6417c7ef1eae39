/*
 * Picks the splash picture by exact screen height, with one common picture for heights it does not
 * list.
 */
#include "LaunchPicture.h"

#include <cmath>

QString LaunchPicture::nameForHeight(qreal height)
{
    // Fractions are dropped first: 667.5 counts as 667, but 666.9 gets the default.
    switch (int(std::floor(height))) {
    case 480:
        return QStringLiteral("kaiji_white_4.png");
    case 667:
        return QStringLiteral("kaiji_white_6.png");
    case 736:
        return QStringLiteral("kaiji_white_6plus.png");
    case 1024:
        return QStringLiteral("kaiji_white_ipad_2x.png");
    default:
        return QStringLiteral("kaiji_white_5.png");
    }
}
