// A circle post drawn as a white card in a table row: the author with her
// size and level badges, time and client, the text with tappable @names,
// #topics# and links, up to nine photos, the likes line and up to three
// reviews, and the like, reply and share bar. The row height comes from the
// post alone (heightForCellWithPost), measured as the card lays out, so the
// two agree. The cell sends nothing to the server: every tap goes to its
// delegate, which carries the action out.
#pragma once

#include "app/records/Quanzi.h"
#include "app/widgets/EmojiLabel.h"
#include "app/widgets/TapImageView.h"

#include "platform/ui/Button.h"
#include "platform/ui/DelegatePointer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

class QuanziTableViewCell;
class UpJianTouLayer;

// What a post card reports; every operation is optional.
class QuanziTableViewCellDelegate
{
public:
    virtual ~QuanziTableViewCellDelegate() = default;
    virtual void quanziHandleFaceButtonClickEvent(ui::Button *, QuanziTableViewCell *) { }
    virtual void quanziHandleMenuButtonClickEvent(ui::Button *, QuanziTableViewCell *) { }
    virtual void quanziHandleShareButtonClickEvent(ui::Button *, QuanziTableViewCell *) { }
    virtual void quanziHandleHuifuButtonClickEvent(ui::Button *, QuanziTableViewCell *) { }
    virtual void quanziHandleZhichiButtonClickEvent(ui::Button *, QuanziTableViewCell *) { }
    virtual void quanziHandleFullScreenPicturesEvent(TapImageView *, QuanziTableViewCell *) { }
    // The user name without at signs.
    virtual void quanziHandleAtClickEventWithUsername(const QString &) { }
    virtual void quanziHandleUrlClickEventWithLink(const QString &, QuanziTableViewCell *) { }
    // The topic with its two number signs.
    virtual void quanziHandlePoundSignClickEventWithLink(const QString &, QuanziTableViewCell *) { }
};

class QuanziTableViewCell : public ui::TableViewCell,
                            public TapImageViewDelegate,
                            public EmojiLabelDelegate
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("cellIdentifier");
    // Thumbnails carry 5000 + their index; the review box and its more-line
    // their own tags.
    static constexpr int kThumbnailTagBase = 5000;
    static constexpr int kReviewViewTag = 3000;
    static constexpr int kMoreReviewTag = 4000;
    static constexpr int kMaxReviewsShown = 3;
    static constexpr qreal kContentMaxHeight = 200;
    static inline const QString kMoreReviewText = QStringLiteral("更多评论>>");

    explicit QuanziTableViewCell(QWidget *parent = nullptr);
    ~QuanziTableViewCell() override;

    const Quanzi &quanzi() const { return m_quanzi; }
    // Lays the card out for the post; every view that depends on it is set.
    void setQuanzi(const Quanzi &quanzi);

    QuanziTableViewCellDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(QuanziTableViewCellDelegate *delegate) { m_delegate.set(delegate); }

    // A user's space: all rows are hers, so no face and the name moves left.
    bool inSpace() const { return m_inSpace; }
    void setInSpace(bool inSpace) { m_inSpace = inSpace; }

    // The like button with its icon and count (the like toggle animates them).
    ui::Button *zhichiButton() const { return m_zhichiButton; }
    ui::ImageView *zanImageView() const { return m_zanImageView; }
    ui::Label *zanLabel() const { return m_zanLabel; }
    // The parts a test or an action reads.
    ui::View *rootView() const { return m_rootView; }
    ui::View *picView() const { return m_picView; }
    ui::View *likeAndReviewView() const { return m_likeAndReviewView; }
    ui::View *menuView() const { return m_menuView; }
    ui::View *reviewView() const { return m_reviewView; }
    EmojiLabel *emojiLabel() const { return m_emojiLabel; }
    EmojiLabel *likeLabel() const { return m_likeLabel; }
    EmojiLabel *reviewLabel(int index) const;
    ui::Button *faceButton() const { return m_faceButton; }
    ui::Button *menuButton() const { return m_menuButton; }
    ui::Button *huifuButton() const { return m_huifuButton; }
    ui::Button *shareButton() const { return m_shareButton; }

    // ---- Heights from the post alone ----------------------------------------
    static qreal heightForCellWithPost(const Quanzi &post);
    // What a card counts as until it nears sight: a long feed measures only
    // the cards it is about to show.
    static constexpr qreal kEstimatedHeight = 220;
    static qreal heightForFace() { return 40; }
    static qreal heightForMenuView() { return 40; }
    static qreal heightForContent(const Quanzi &post);
    static qreal heightMjPhotoListView(int photoCount);
    static qreal heightForLike(const Quanzi &post);
    static qreal heightForReview(const Quanzi &post);
    static qreal countCellHeight(qreal face, qreal content, qreal picView, qreal menu, qreal likes, qreal reviews);
    // Five blanks (room for the like icon), "@name" per like joined by ",",
    // and " ..." when the post has more likes than it carries.
    static QString likesText(const Quanzi &post);
    // "@name: text"
    static QString reviewText(const QuanziReview &review);
    // The height a text takes in the card's text labels at a width, and the
    // head of it they show (the whole of a short text); the post's text
    // shows at most contentLines() lines.
    static qreal textHeight(const QString &text, qreal fontSize, qreal width);
    // The one width the likes and review lines are measured and drawn at.
    static qreal boxTextWidth(qreal cardWidth);
    static QString shownText(const QString &text, qreal fontSize, qreal width, int lines = 0);
    static int contentLines();

    // ---- Taps -----------------------------------------------------------------
    void tappedWithObject(TapImageView *view) override;
    void emojiLabelDidSelectLinkWithType(EmojiLabel *label, const QString &link, EmojiLinkType type) override;

private:
    void build();
    void layoutHeader(qreal width);
    qreal layoutPhotos(qreal y, qreal width);
    qreal layoutLikesAndReviews(qreal y, qreal width);
    void layoutBar(qreal y, qreal width);
    void layoutCount(ui::Button *button, ui::ImageView *icon, ui::Label *count, qreal iconDy);

    Quanzi m_quanzi;
    bool m_inSpace = false;
    ui::DelegatePointer<QuanziTableViewCellDelegate> m_delegate;

    QPointer<ui::View> m_rootView;
    QPointer<ui::Button> m_faceButton;
    QPointer<ui::Label> m_userLabel;
    QPointer<ui::Label> m_maLabel;
    QPointer<ui::ImageView> m_yifuView;
    QPointer<ui::Label> m_dengjiLabel;
    QPointer<ui::ImageView> m_dengjiView;
    QPointer<ui::Label> m_dateLabel;
    QPointer<ui::Button> m_menuButton;
    QPointer<ui::View> m_lineFaceBottom;
    QPointer<EmojiLabel> m_emojiLabel;
    QPointer<ui::View> m_picView;
    QPointer<ui::View> m_jiantou;
    QPointer<ui::View> m_likeAndReviewView;
    QPointer<EmojiLabel> m_likeLabel;
    QPointer<ui::ImageView> m_likeIconImageView;
    QPointer<ui::View> m_lineLikeBottom;
    QPointer<ui::View> m_reviewView;
    QPointer<ui::Label> m_moreReview;
    QPointer<ui::View> m_menuView;
    QPointer<ui::Button> m_zhichiButton;
    QPointer<ui::ImageView> m_zanImageView;
    QPointer<ui::Label> m_zanLabel;
    QPointer<ui::Button> m_huifuButton;
    QPointer<ui::ImageView> m_huifuView;
    QPointer<ui::Label> m_huifushu;
    QPointer<ui::Button> m_shareButton;
    QPointer<ui::View> m_topLine;
    QPointer<ui::View> m_leftLine;
    QPointer<ui::View> m_rightLine;
    QPointer<ui::View> m_bottomLine;
};
