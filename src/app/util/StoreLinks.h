// The app's pages in the phone's app store: its review page and its own
// page, built from the store host and the app's identifier (configuration).
#pragma once

#include <QUrl>

namespace StoreLinks {

// Where users write a review ("给我评分", the rating prompt's "去评价").
QUrl reviewPage();
// The app's page, where an update is found.
QUrl appPage();

} // namespace StoreLinks
