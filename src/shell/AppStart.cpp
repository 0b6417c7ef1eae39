/*
 * Brings the app up behind its launch picture: begin shows the picture and passes launch as the
 * callback, and launch puts the shell, the passcode lock and the translations in place before the
 * delegate runs, then returns the key window.
 */
#include "shell/AppStart.h"

#include "launch/LaunchPicture.h"
#include "shell/ZelvaraAppDelegate.h"
#include "shell/ZelvaraShell.h"

#include "platform/sys/Device.h"
#include "platform/ui/Application.h"
#include "platform/ui/LaunchScreen.h"
#include "platform/ui/QtTranslations.h"
#include "platform/ui/Window.h"

#include <memory>

QString AppStart::launchImageName()
{
    // Before any window the screen stands upright at the device's size.
    return LaunchPicture::nameForHeight(sys::Device::screenSize().height());
}

ui::LaunchScreen *AppStart::begin(ZelvaraAppDelegate &delegate)
{
    // The callback keeps this bare pointer and runs after begin has returned, so the delegate must
    // still exist then.
    ZelvaraAppDelegate *started = &delegate;
    return ui::LaunchScreen::showThen(launchImageName(), sys::Device::screenSize().toSize(),
                                      [started] { return launch(*started); });
}

QWidget *AppStart::launch(ZelvaraAppDelegate &delegate)
{
    AppShell::install(std::make_shared<ZelvaraShell>());
    ZelvaraAppDelegate::setPasscodeLock(std::make_shared<SharedPasscodeLock>());
    // Qt's dialogs and menus in Chinese, before the app shows any.
    ui::QtTranslations::install();
    ui::Application *application = ui::Application::sharedApplication();
    application->launchWithDelegate(&delegate);
    return application->keyWindow();
}
