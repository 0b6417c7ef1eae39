#include "circles/SpaceViewController.h"

SpaceViewController::SpaceViewController(QObject *parent) : RootViewController(parent) { }

SpaceViewController::~SpaceViewController() = default;
