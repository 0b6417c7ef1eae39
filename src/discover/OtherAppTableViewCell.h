// A row of the recommended apps: a white panel with the app's round icon,
// its name and one-line summary, and a round "下载" button whose press goes
// to the cell's delegate (the cell keeps no item: the screen finds it by the
// cell's tag).
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

class OtherApp;
class OtherAppTableViewCell;

class OtherAppTableViewCellDelegate
{
public:
    virtual ~OtherAppTableViewCellDelegate() = default;
    // "下载" was pressed on `cell`.
    virtual void otherAppDownButtonClickEventCell(ui::Button *button, OtherAppTableViewCell *cell)
    {
        Q_UNUSED(button)
        Q_UNUSED(cell)
    }
};

class OtherAppTableViewCell : public ui::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("cellIdentifier");
    static constexpr qreal kHeight = 70;
    static constexpr qreal kGap = 10; // above each panel

    explicit OtherAppTableViewCell(QWidget *parent = nullptr);

    // Every row is 70 points: a 10-point gap above a 60-point panel.
    static qreal heightForCellWithPost(const OtherApp &app);

    void setOtherApp(const OtherApp &app);

    OtherAppTableViewCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(OtherAppTableViewCellDelegate *delegate) { m_delegate = delegate; }

    ui::View *rootView() const { return m_rootView; }
    ui::ImageView *iconImageView() const { return m_iconImageView; }
    ui::Label *titleLabel() const { return m_titleLabel; }
    ui::Label *summaryLabel() const { return m_summaryLabel; }
    ui::Button *downButton() const { return m_downButton; }

    void handleButtonClickEvent();

private:
    void buildPanel();

    OtherAppTableViewCellDelegate *m_delegate = nullptr; // the screen; not owned
    QPointer<ui::View> m_rootView;
    QPointer<ui::ImageView> m_iconImageView;
    QPointer<ui::Label> m_titleLabel;
    QPointer<ui::Label> m_summaryLabel;
    QPointer<ui::Button> m_downButton;
};
