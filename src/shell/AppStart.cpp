#include "shell/AppStart.h"

#include "shell/DefaultViewController.h"
#include "shell/ZelvaraAppDelegate.h"
#include "shell/ZelvaraShell.h"

#include "platform/sys/Device.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/LaunchScreen.h"
#include "platform/ui/QtTranslations.h"

#include <memory>

namespace {

// Before any window the screen stands upright at the device's size.
QString launchImageName()
{
    return DefaultViewController::splashImageNameForHeight(sys::Device::screenSize().height());
}

} // namespace

void AppStart::prepare()
{
    ui::Image::preloadNamed(launchImageName());
}

ui::LaunchScreen *AppStart::begin(ZelvaraAppDelegate &delegate)
{
    AppShell::install(std::make_shared<ZelvaraShell>());
    ZelvaraAppDelegate::setPasscodeLock(std::make_shared<SharedPasscodeLock>());
    // The launch picture is on screen before the app builds anything, as
    // the phone shows it; the app starts on the turn after it has painted.
    ZelvaraAppDelegate *started = &delegate;
    return ui::LaunchScreen::showThen(launchImageName(), [started] {
        // Qt's dialogs and menus in Chinese, before the app shows any; not
        // needed for the picture.
        ui::QtTranslations::install();
        ui::Application::sharedApplication()->launchWithDelegate(started);
    });
}
