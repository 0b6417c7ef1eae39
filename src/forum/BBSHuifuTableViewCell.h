// One floor of a thread: the author, floor label, time and source, the text,
// the photo grid, the first reviews in a box (with "点击查看更多" when the
// server holds more) and the floor's reply control. Taps go to the delegate.
#pragma once

#include "forum/BBSHuifu.h"
#include "forum/BBSRowKit.h"

#include "app/widgets/EmojiLabel.h"
#include "app/widgets/TapImageView.h"

#include "platform/ui/Button.h"
#include "platform/ui/DelegatePointer.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

class BBSHuifuTableViewCell;

// What a floor row reports; every operation is optional.
class BBSHuifuTableViewCellDelegate
{
public:
    virtual ~BBSHuifuTableViewCellDelegate() = default;
    virtual void bbsHuifuHandleFaceButtonClickEvent(ui::Button *, BBSHuifuTableViewCell *) { }
    virtual void bbsHuifuHandleFullScreenPicturesEvent(TapImageView *, BBSHuifuTableViewCell *) { }
    // The tapped name without its at signs.
    virtual void bbsHuifuHandleAtClickEventWithUsername(const QString &) { }
    // The floor's own "回复".
    virtual void bbsHuifuHandlePostButtonClickEvent(ui::Button *, BBSHuifuTableViewCell *) { }
    // A review's "回复"; the button's tag is the review's index.
    virtual void bbsHuifuHandleReviewButtonClickEvent(ui::Button *, BBSHuifuTableViewCell *) { }
    virtual void bbsHuifuHandleMoreButtonClickEvent(ui::Button *, BBSHuifuTableViewCell *) { }
};

class BBSHuifuTableViewCell : public ui::TableViewCell,
                              public TapImageViewDelegate,
                              public EmojiLabelDelegate
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("cellIdentifier");
    static inline const QString kMoreText = QStringLiteral("点击查看更多");

    explicit BBSHuifuTableViewCell(QWidget *parent = nullptr);

    static qreal heightForCellWithClass(const BBSHuifu &huifu);
    static qreal heightForReviews(const QList<BBSReview> &reviews, bool isMore);
    // "@name :text"
    static QString reviewText(const BBSReview &review);

    const BBSHuifu &bbsHuifu() const { return m_huifu; }
    // Lays the row out; the tag (the row) must be set first.
    void setBbsHuifu(const BBSHuifu &huifu);
    // A new view holding the review block, sized to it.
    ui::View *createReviewsViewForCell(const QList<BBSReview> &reviews, bool isMore);

    BBSHuifuTableViewCellDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(BBSHuifuTableViewCellDelegate *delegate) { m_delegate.set(delegate); }

    // The parts a test reads.
    ui::View *panel() const { return m_panel; }
    ui::View *photoGrid() const { return m_head.grid; }
    ui::View *reviewHolder() const { return m_reviews; }
    ui::View *replyArea() const { return m_replyArea; }
    ui::Button *replyButton() const { return m_replyButton; }
    ui::Label *floorLabel() const { return m_head.floor; }
    EmojiLabel *textLabel() const { return m_head.text; }

    void tappedWithObject(TapImageView *view) override;
    void emojiLabelDidSelectLinkWithType(EmojiLabel *label, const QString &link, EmojiLinkType type) override;

private:
    BBSHuifu m_huifu;
    ui::DelegatePointer<BBSHuifuTableViewCellDelegate> m_delegate;
    QPointer<ui::View> m_panel;
    bbsrow::PostHead m_head;
    QPointer<ui::View> m_reviews, m_replyArea;
    QPointer<ui::ImageView> m_replyIcon;
    QPointer<ui::Button> m_replyButton;
};
