// A label whose text has tappable runs: web links, phone numbers, e-mail
// addresses, @names and #topics#. The runs are found once when the text is
// set, coloured, and hit by the same layout that draws them, so a measured
// height, what is seen and what a tap finds agree. Posts, reviews and forum
// floors show their texts with it.
#pragma once

#include "platform/ui/DelegatePointer.h"
#include "platform/ui/Label.h"

#include <QColor>
#include <QList>

class EmojiLabel;

enum class EmojiLinkType { Url, PhoneNumber, Email, At, PoundSign };

// One tappable run of the text (UTF-16 positions).
struct EmojiLink
{
    EmojiLinkType type = EmojiLinkType::Url;
    int location = 0;
    int length = 0;
    QString text;
};

class EmojiLabelDelegate
{
public:
    virtual ~EmojiLabelDelegate() = default;
    // A run was tapped: the run's text as it stands in the label ("@name",
    // "#topic#", the link, the number or the address).
    virtual void emojiLabelDidSelectLinkWithType(EmojiLabel *label, const QString &link, EmojiLinkType type)
    {
        (void)label;
        (void)link;
        (void)type;
    }
};

class EmojiLabel : public ui::Label
{
    Q_OBJECT
public:
    explicit EmojiLabel(QWidget *parent = nullptr);
    explicit EmojiLabel(const QRectF &frame, QWidget *parent = nullptr);
    ~EmojiLabel() override;

    // Which kinds beside @names and #topics# are found (all by default);
    // set before the text.
    bool detectsLinks() const { return m_detectsLinks; }
    void setDetectsLinks(bool detects) { m_detectsLinks = detects; }

    // The text with its runs found and coloured. setText does the same: an
    // emoji label never shows another user's text with its runs dead.
    void setEmojiText(const QString &text);
    void setText(const QString &text);
    const QList<EmojiLink> &links() const { return m_links; }
    // The run drawn under a point of the label, or none.
    const EmojiLink *linkAtPoint(const QPointF &point);

    // Weak: a QObject delegate is forgotten when it is destroyed.
    EmojiLabelDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(EmojiLabelDelegate *delegate) { m_delegate.set(delegate); }

    // The runs of a text, in text order, without overlaps. `steps`, when
    // given, receives how many runs were compared on the way (the finder's
    // work, for tests: it must grow with the text, not with its square).
    static QList<EmojiLink> findLinks(const QString &text, bool detectsLinks, qsizetype *steps = nullptr);
    // The colour of the runs.
    static QColor linkColor();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void init();

    bool m_detectsLinks = true;
    QList<EmojiLink> m_links;
    int m_pressedLink = -1;
    ui::DelegatePointer<EmojiLabelDelegate> m_delegate;
};
