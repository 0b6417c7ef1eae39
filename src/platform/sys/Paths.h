// The app's folders, made on first use.
#pragma once

#include <QString>

namespace sys {

class Paths
{
public:
    static QString documents(); // user documents of the app (the reminder database)
    static QString caches();    // may be emptied by the system (the image cache)
    static QString data();      // private app data (defaults, keychain)
};

} // namespace sys
