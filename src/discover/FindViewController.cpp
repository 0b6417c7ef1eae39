#include "FindViewController.h"

FindViewController::FindViewController(QObject *parent) : TabRootViewController(kTabIndex, parent) { }

FindViewController::~FindViewController() = default;
