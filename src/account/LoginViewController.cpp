#include "LoginViewController.h"

LoginViewController::LoginViewController(QObject *parent) : RootViewController(parent) {}

LoginViewController::~LoginViewController() = default;
