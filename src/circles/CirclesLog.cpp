/*
 * Gives lcCircles its single definition, under the name that Qt logging rules match.
 */
#include "circles/CirclesLog.h"

Q_LOGGING_CATEGORY(lcCircles, "zelvara.circles")
