// The list a composer shares with its pickers: the picker appends one entry
// ("#title#" or a user name) and the composer inserts it when shown again.
#pragma once

#include <QStringList>

#include <memory>

using PickedList = std::shared_ptr<QStringList>;
