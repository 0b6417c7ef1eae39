// One row of the fans and follows lists: the round face, the user name and
// the follow button, whose tap goes to the delegate.
#pragma once

#include "circles/FansAndFollow.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

class FansAndFollowTableViewCell;

class FansAndFollowTableViewCellDelegate
{
public:
    virtual ~FansAndFollowTableViewCellDelegate() = default;
    virtual void fansAndFollowFansButtonClickEventCell(ui::Button *button, FansAndFollowTableViewCell *cell) = 0;
};

class FansAndFollowTableViewCell : public ui::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("cellIdentifier");
    static constexpr qreal kHeight = 60;

    explicit FansAndFollowTableViewCell(QWidget *parent = nullptr);
    ~FansAndFollowTableViewCell() override;

    static qreal heightForCellWithPost(const FansAndFollow &) { return kHeight; }
    // The button's picture for a follow state: 0 "fans_2", 2 "fans_3", else "fans_1".
    static QString imageNameForState(int state);

    void setFansAndFollow(const FansAndFollow &fansAndFollow);
    // Not owned.
    void setDelegate(FansAndFollowTableViewCellDelegate *delegate) { m_delegate = delegate; }

    ui::ImageView *faceImageView() const { return m_faceImageView; }
    ui::Label *usernameLabel() const { return m_usernameLabel; }
    ui::Button *fansButton() const { return m_fansButton; }

private:
    FansAndFollowTableViewCellDelegate *m_delegate = nullptr;
    QPointer<ui::ImageView> m_faceImageView;
    QPointer<ui::Label> m_usernameLabel;
    QPointer<ui::Button> m_fansButton;
};
