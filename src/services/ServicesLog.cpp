/*
 * Defines the logging category that the service adapters' debug lines use.
 */
#include "ServicesLog.h"

Q_LOGGING_CATEGORY(lcServices, "zelvara.services")
