// Which splash picture the app shows for a screen: the launcher's, before
// the app's code is loaded, and the first screen's behind its
// advertisement. In the launch library, so both read it from one place.
#pragma once

#include <QString>

class LaunchPicture
{
public:
    LaunchPicture() = delete;

    // The splash picture's name (in the resources' images) for a screen
    // height in points.
    static QString nameForHeight(qreal height);
};
