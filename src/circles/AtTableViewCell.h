// One friend of the friend picker: the round face and the user name.
#pragma once

#include "circles/FansAndFollow.h"

#include "platform/ui/TableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QPointer>

// The constructor creates the views under contentView() and setFansAndFollow fills them, so one
// cell can serve many friends in turn.
class AtTableViewCell : public ui::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("AtTableViewCell");
    // Used both for the table's row height and for placing the bottom line, so the line stays on
    // the row's edge when this changes.
    static constexpr qreal kHeight = 50;

    explicit AtTableViewCell(QWidget *parent = nullptr);
    ~AtTableViewCell() override;

    void setFansAndFollow(const FansAndFollow &fansAndFollow);
    static qreal heightForCellWithPost(const FansAndFollow &) { return kHeight; }

    ui::ImageView *faceImageView() const { return m_faceImageView; }
    ui::Label *usernameLabel() const { return m_usernameLabel; }

private:
    QPointer<ui::ImageView> m_faceImageView;
    QPointer<ui::Label> m_usernameLabel;
};
