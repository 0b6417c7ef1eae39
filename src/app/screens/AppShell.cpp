/*
 * Holds the one installed shell in a function-local static that install() replaces and current()
 * reads.
 */
#include "app/screens/AppShell.h"

#include <utility>

namespace {

std::shared_ptr<AppShell> &installed()
{
    static std::shared_ptr<AppShell> shell;
    return shell;
}

} // namespace

AppShell::~AppShell() = default;

AppShell *AppShell::current()
{
    // The pointer does not own the shell, so do not keep it across a later install().
    return installed().get();
}

void AppShell::install(std::shared_ptr<AppShell> shell)
{
    installed() = std::move(shell);
}
