// The device and version texts the main API client sends as headers.
#pragma once

#include <QString>

class StaticData
{
public:
    // The device model text ("iPhone").
    static QString getDeviceType();
    // The operating-system version text ("8.4").
    static QString getSystemVersion();
    // The app's short version, or its build version when it has none.
    static QString getLocalVersion();
    // The main API base address.
    static QString getUrlDomain();
};
