// Test classes register themselves; tests/support/TestMain.cpp runs them all
// (or the one named by the first argument) in one executable per area.
#pragma once

#include "Waits.h"

#include <QObject>
#include <functional>

namespace zt {

using TestFactory = std::function<QObject *()>;
int registerTest(const char *name, TestFactory factory);

} // namespace zt

#define ZELVARA_TEST(Class)                                                                                            \
    static const int zelvaraRegistered_##Class                                                                         \
        = ::zt::registerTest(#Class, [] { return static_cast<QObject *>(new Class); });
