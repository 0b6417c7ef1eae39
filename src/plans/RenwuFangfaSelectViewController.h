// The method chooser of one method category. Only its entry is here so far:
// the setters the method categories screen uses; the chooser itself comes
// with the task home's screens.
#pragma once

#include "plans/FitnessWayCategorie.h"

#include "app/screens/RootViewController.h"

class RenwuFangfaSelectViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit RenwuFangfaSelectViewController(QObject *parent = nullptr);
    ~RenwuFangfaSelectViewController() override;

    // Sent as "fitnessWayCategoryId" for the category's methods.
    int fitnessWayCategoryId() const { return m_fitnessWayCategoryId; }
    void setFitnessWayCategoryId(int id) { m_fitnessWayCategoryId = id; }
    // Its title and picture head the chooser.
    const FitnessWayCategorie &fitnessWayCategorie() const { return m_fitnessWayCategorie; }
    void setFitnessWayCategorie(const FitnessWayCategorie &categorie) { m_fitnessWayCategorie = categorie; }
    // A plan is running: starting a method first asks to replace it.
    bool haveFitnessWay() const { return m_haveFitnessWay; }
    void setHaveFitnessWay(bool have) { m_haveFitnessWay = have; }
    // View-only mode.
    bool isChaKan() const { return m_isChaKan; }
    void setIsChaKan(bool chaKan) { m_isChaKan = chaKan; }

private:
    int m_fitnessWayCategoryId = 0;
    FitnessWayCategorie m_fitnessWayCategorie;
    bool m_haveFitnessWay = false;
    bool m_isChaKan = false;
};
