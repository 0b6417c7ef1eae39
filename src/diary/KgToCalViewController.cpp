#include "diary/KgToCalViewController.h"

KgToCalViewController::KgToCalViewController(QObject *parent) : RootViewController(parent) { }

KgToCalViewController::~KgToCalViewController() = default;
