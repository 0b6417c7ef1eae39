/*
 * Adds three social-account entries to the parameter map that the base weight step builds.
 */
#include "AddInfoWeightViewController.h"

AddInfoWeightViewController::AddInfoWeightViewController(QObject *parent) : SelectWeightViewController(parent) { }

AddInfoWeightViewController::~AddInfoWeightViewController() = default;

QVariantMap AddInfoWeightViewController::registrationParameters() const
{
    // The base map comes first; insert() replaces an equal key, so the social values below win.
    QVariantMap parameters = SelectWeightViewController::registrationParameters();
    parameters.insert(QStringLiteral("usid"), m_snsAccount.usid);
    parameters.insert(QStringLiteral("platformname"), m_snsAccount.platformName);
    parameters.insert(QStringLiteral("iconurl"), m_snsAccount.iconURL);
    return parameters;
}
