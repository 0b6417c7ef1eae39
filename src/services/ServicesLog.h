// The logging category of the outside-service adapters ("zelvara.services").
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcServices)
