// A passcode lock for the account tests: tells whether entering the main
// tabs armed the passcode check.
#pragma once

#include "shell/ZelvaraAppDelegate.h"
#include "platform/sys/Keychain.h"

#include <memory>

namespace accounttest {

// A passcode lock whose delay has always run out, counting how often the
// lock screen was asked for; installed with a stored passcode, so an armed
// passcode check of a new tab screen shows it at once.
class CountingLock : public PasscodeLock
{
public:
    void saveTimerStartTime() override { }
    double timerDuration() const override { return 0; }
    bool didPasscodeTimerEnd() const override { return true; }
    void showLockScreen() override { ++shown; }
    int shown = 0;
};

inline std::shared_ptr<CountingLock> installCountingLock()
{
    auto lock = std::make_shared<CountingLock>();
    sys::Keychain::setCheckOnlyPassword(QStringLiteral("1234"), ZelvaraAppDelegate::kPasscodeService,
                                        ZelvaraAppDelegate::kPasscodeAccount);
    ZelvaraAppDelegate::setPasscodeLock(lock);
    return lock;
}

inline void removeCountingLock()
{
    ZelvaraAppDelegate::setPasscodeLock(nullptr);
    sys::Keychain::deletePassword(ZelvaraAppDelegate::kPasscodeService, ZelvaraAppDelegate::kPasscodeAccount);
}

} // namespace accounttest
