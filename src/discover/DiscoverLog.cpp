/*
 * Defines the logging category lcDiscover under the name "zelvara.discover", which filter rules
 * match.
 */
#include "discover/DiscoverLog.h"

Q_LOGGING_CATEGORY(lcDiscover, "zelvara.discover")
