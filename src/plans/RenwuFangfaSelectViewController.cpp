#include "plans/RenwuFangfaSelectViewController.h"

RenwuFangfaSelectViewController::RenwuFangfaSelectViewController(QObject *parent) : RootViewController(parent) { }

RenwuFangfaSelectViewController::~RenwuFangfaSelectViewController() = default;
