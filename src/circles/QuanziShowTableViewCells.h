// The two cells of a post's detail page: the post itself (author, badges,
// time and client, text with tappable runs, photo grid) and one review.
// Each computes its row height from the record alone, with the same text
// measure its layout uses, and reports taps to its delegate.
#pragma once

#include "app/records/Quanzi.h"
#include "app/widgets/EmojiLabel.h"
#include "app/widgets/TapImageView.h"

#include "platform/ui/Button.h"
#include "platform/ui/DelegatePointer.h"
#include "platform/ui/TableViewCell.h"

class QuanziShowMainTableViewCell;
class QuanziShowReviewTableViewCell;

// What the post cell reports; every operation is optional.
class QuanziShowMainTableViewCellDelegate
{
public:
    virtual ~QuanziShowMainTableViewCellDelegate() = default;
    virtual void quanziShowMainHandleFaceButtonClickEvent(ui::Button *, QuanziShowMainTableViewCell *) { }
    virtual void quanziShowMainHandleFullScreenPicturesEvent(TapImageView *, QuanziShowMainTableViewCell *) { }
    // The user name without its "@".
    virtual void quanziShowMainHandleAtClickEventWithUsername(const QString &) { }
    virtual void quanziShowMainHandleUrlClickEventWithLink(const QString &, QuanziShowMainTableViewCell *) { }
    // The topic with its number signs.
    virtual void quanziShowMainHandlePoundSignClickEventWithLink(const QString &, QuanziShowMainTableViewCell *) { }
};

// What the review cell reports; every operation is optional.
class QuanziShowReviewTableViewCellDelegate
{
public:
    virtual ~QuanziShowReviewTableViewCellDelegate() = default;
    virtual void quanziShowReviewHandleFaceButtonClickEvent(ui::Button *, QuanziShowReviewTableViewCell *) { }
    virtual void quanziShowReviewHandleHuifuButtonClickEvent(ui::Button *, QuanziShowReviewTableViewCell *) { }
    virtual void quanziShowReviewHandleAtClickEventWithUsername(const QString &) { }
    virtual void quanziShowReviewHandleUrlClickEventWithLink(const QString &, QuanziShowReviewTableViewCell *) { }
    virtual void quanziShowReviewHandlePoundSignClickEventWithLink(const QString &, QuanziShowReviewTableViewCell *) { }
};

class QuanziShowMainTableViewCell : public ui::TableViewCell,
                                    public TapImageViewDelegate,
                                    public EmojiLabelDelegate
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("firstCellIdentifier");
    static constexpr int kTextTag = 19;
    static constexpr int kGridTag = 20;
    static constexpr int kThumbnailTagBase = 5000;

    explicit QuanziShowMainTableViewCell(QWidget *parent = nullptr);

    // Lays the cell out for the post (the post is not kept).
    void setQuanzi(const Quanzi &post);
    QuanziShowMainTableViewCellDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(QuanziShowMainTableViewCellDelegate *delegate) { m_delegate.set(delegate); }

    static qreal heightForCellWithPost(const Quanzi &post);
    static qreal mjPhotoListviewHeight(int photoCount);
    // The text's height in the cell's text label at a width, and the head of
    // it the label shows (the whole of any but a huge text).
    static qreal textHeight(const QString &text, qreal width);
    static QString shownText(const QString &text, qreal width);

    void tappedWithObject(TapImageView *view) override;
    void emojiLabelDidSelectLinkWithType(EmojiLabel *label, const QString &link, EmojiLinkType type) override;

private:
    ui::DelegatePointer<QuanziShowMainTableViewCellDelegate> m_delegate;
};

class QuanziShowReviewTableViewCell : public ui::TableViewCell,
                                      public EmojiLabelDelegate
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("cellIdentifier");
    static constexpr int kReplyButtonTag = 14;
    static constexpr int kTextTag = 16;

    explicit QuanziShowReviewTableViewCell(QWidget *parent = nullptr);

    void setQuanziReview(const QuanziReview &review);
    QuanziShowReviewTableViewCellDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(QuanziShowReviewTableViewCellDelegate *delegate) { m_delegate.set(delegate); }

    static qreal heightForCellWithClass(const QuanziReview &review);

    void emojiLabelDidSelectLinkWithType(EmojiLabel *label, const QString &link, EmojiLinkType type) override;

private:
    ui::DelegatePointer<QuanziShowReviewTableViewCellDelegate> m_delegate;
};
