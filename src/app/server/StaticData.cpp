/*
 * Passes on device, version and address texts, asking their sources afresh on each call and
 * keeping nothing.
 */
#include "app/server/StaticData.h"

#include "app/server/AppConfiguration.h"

#include "platform/sys/Device.h"

QString StaticData::getDeviceType()
{
    return sys::Device::model();
}

QString StaticData::getSystemVersion()
{
    return sys::Device::systemVersion();
}

QString StaticData::getLocalVersion()
{
    const QString version = sys::AppInfo::shortVersion();
    return version.isEmpty() ? sys::AppInfo::buildVersion() : version;
}

QString StaticData::getUrlDomain()
{
    // Ends in "/"; empty when baseUrl refuses the address.
    return AppConfiguration::apiBase().toString();
}
