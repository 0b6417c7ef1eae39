// Everything that mentioned or answered the user in the circles and the
// forum, page by page: who and when, the mentioning text, an optional quote
// box and the block of the post or subject concerned, and "回复" (or
// "已回复"). The block opens the circle post or the forum thread, the avatar
// the author's space.
#pragma once

#include "messages/AtAndLikeMessage.h"
#include "messages/MessageListViewController.h"
#include "app/screens/ReloadTheDataDelegate.h"
#include "app/widgets/EmojiLabel.h"

class MyAtViewController : public MessageListViewController,
                           public ReloadTheDataDelegate,
                           public EmojiLabelDelegate
{
    Q_OBJECT
public:
    enum Tag {
        CardTag = 10,
        InnerTag = 11,
        ReplyTag = 15,
        TextTag = 16,
        QuoteBoxTag = 17,
        QuoteTextTag = 18,
        BlockTag = 19,
        BlockAuthorTag = 20,
        BlockTextTag = 21,
        BlockButtonTag = 22,
        TopLineTag = 23,
        BottomLineTag = 24
    };
    static constexpr qreal kCellMarginTop = 10;
    static constexpr qreal kCellPaddingLeft = 10;
    static constexpr qreal kCellContentToTopHeight = 55;
    static constexpr qreal kCellMainContentHeight = 70;

    explicit MyAtViewController(QObject *parent = nullptr);
    ~MyAtViewController() override;

    void viewDidLoad() override;

    const PagedList<AtAndLikeMessage> &list() const { return m_list; }
    ui::TableView *tableView() const { return m_list.tableView(); }

    // What a notice's row shows, by its type.
    static std::optional<AtAndLikeSection> shownAuthor(const AtAndLikeMessage &notice);
    static QString shownText(const AtAndLikeMessage &notice);
    static QString quoteText(const AtAndLikeMessage &notice);
    // The card's height (without the gap below it).
    static qreal cardHeight(const AtAndLikeMessage &notice);

    void handleFaceButtonClickEvent(QWidget *sender);
    void handleMainContentButtonClickEvent(QWidget *sender);
    // Opens the reply composer for the row's notice.
    void handleHuifuButtonClickEvent(QWidget *sender);
    // An "@name" in a text opens that user's space by name.
    void emojiLabelDidSelectLinkWithType(EmojiLabel *label, const QString &link, EmojiLinkType type) override;
    void toUserSpace(const QString &username);

    // A reply was sent: its notice is marked answered and the rows redraw
    // (no request).
    bool reloadTheData(bool flag) override;

private:
    ui::TableViewCell *cellFor(ui::TableView *table, const AtAndLikeMessage &item, const ui::IndexPath &indexPath);
    void drawReplyButton(QWidget *inner, bool answered);
    EmojiLabel *textLabel(QWidget *parent, int tag);

    PagedList<AtAndLikeMessage> m_list;
    // The notice the composer was last opened for.
    int m_replyingNoticeId = 0;
};
