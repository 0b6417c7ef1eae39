// A row of the topic circle: the topic's round icon, its title and its
// one-line description, with a chevron. Always 70 points high.
#pragma once

#include "circles/WeiBoTopicState.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

class TopicTableViewCell : public ui::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("cellTopicIdentifier");
    static constexpr qreal kHeight = 70;

    explicit TopicTableViewCell(QWidget *parent = nullptr);
    ~TopicTableViewCell() override;

    static qreal heightForCellWithPost(const WeiBoTopicState &) { return kHeight; }

    const WeiBoTopicState &weiBoTopicState() const { return m_state; }
    void setWeiBoTopicState(const WeiBoTopicState &state);

    ui::ImageView *iconImageView() const { return m_iconImageView; }
    ui::Label *titleLabel() const { return m_titleLabel; }
    ui::Label *summaryLabel() const { return m_summaryLabel; }

private:
    WeiBoTopicState m_state;
    QPointer<ui::ImageView> m_iconImageView;
    QPointer<ui::Label> m_titleLabel;
    QPointer<ui::Label> m_summaryLabel;
};
