#include "MessageViewController.h"

MessageViewController::MessageViewController(QObject *parent) : TabRootViewController(kTabIndex, parent) { }

MessageViewController::~MessageViewController() = default;
