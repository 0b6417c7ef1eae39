// The first row of a user's space: the face on the backdrop band, name, sex
// and level, the counters, three body figures, the current plan, and on
// another user's space the private-message and follow buttons; under it the
// "最新动态" title and, while the user has no posts, a panel saying so.
#pragma once

#include "circles/UserSpaceInfo.h"

#include "platform/ui/View.h"

#include <QPointer>

namespace ui {
class Button;
}

class SpaceHeaderView : public ui::View
{
    Q_OBJECT
public:
    // The band through which the backdrop shows, the white panel under it,
    // and what another user's buttons and a plan line add.
    static constexpr qreal kTopBand = 220;
    static constexpr qreal kPanel = 45;
    static constexpr qreal kButtonsBand = 45;
    static constexpr qreal kPlanBand = 30;
    static constexpr qreal kSectionTitleBand = 30;
    static constexpr qreal kNoPostsBand = 120;

    SpaceHeaderView(const UserSpaceInfo &info, bool own, bool ownByOpener, QWidget *parent = nullptr);

    // The header proper (without the section title and the no-posts panel).
    static qreal headerHeight(const UserSpaceInfo &info, bool own);
    // The whole first row.
    static qreal rowHeight(const UserSpaceInfo &info, bool own, bool noPosts);

    // The follow button's title and image for a follow state.
    static void setFollowButtonState(ui::Button *button, int state);

    ui::Button *messageButton() const { return m_messageButton; }
    ui::Button *followButton() const { return m_followButton; }
    ui::View *noPostsPanel() const { return m_noPostsPanel; }
    void removeNoPostsPanel();

    // "-2.5kg" for a loss (0 included), "+1.2kg" for a gain.
    static QString lossWeightText(float lossWeight);

private:
    void buildBand(const UserSpaceInfo &info, qreal width);
    void buildNameLine(const UserSpaceInfo &info, qreal width);
    void buildFigures(const UserSpaceInfo &info, qreal width);
    void buildPlan(const UserSpaceInfo &info);
    void buildButtons(const UserSpaceInfo &info, qreal width, qreal y);
    void buildNoPostsPanel(bool ownByOpener, qreal width, qreal y);

    QPointer<ui::Button> m_messageButton;
    QPointer<ui::Button> m_followButton;
    QPointer<ui::View> m_noPostsPanel;
};
