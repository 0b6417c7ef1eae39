/*
 * Lays out a scrolling report form, sends it through QuanziCompose and shows the outcome on the
 * submit button. The header and the quoted content are read once in viewDidLoad, so the name,
 * content and channel have to be set before the view loads. The reason buttons write m_contentType
 * and submitting sends it. This object is also the delegate of the scroll view, the text view and
 * the labels: a drag or a return key puts the keyboard away, and a tapped user name opens that
 * user's space.
 */
#include "circles/JuBaoInformationViewController.h"

#include "circles/CirclesLog.h"
#include "circles/QuanziCompose.h"
#include "circles/SpaceViewController.h"

#include "app/util/Function.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLimit.h"
#include "platform/ui/TextMetrics.h"

namespace {

constexpr qreal kFontSize = 14;
constexpr qreal kReasonHeight = 35;

ui::View *addLine(ui::View *parent, qreal y, qreal width)
{
    auto *line = new ui::View(QRectF(0, y, width, ui::View::hairline()), parent);
    line->setBackgroundColor(Function::getColorForLine());
    return line;
}

// Turns a tapped "@anna " into "anna"; only one leading sign is dropped.
QString withoutAt(const QString &name)
{
    return name.startsWith(QLatin1Char('@')) ? name.mid(1).trimmed() : name.trimmed();
}

} // namespace

JuBaoInformationViewController::JuBaoInformationViewController(QObject *parent) : RootViewController(parent) { }

JuBaoInformationViewController::~JuBaoInformationViewController() = default;

// The position in this list is what is sent as ContentType, so changing the order would change the
// meaning of the reports; new reasons belong at the end.
QStringList JuBaoInformationViewController::reasons()
{
    return {QStringLiteral("广告"),     QStringLiteral("色情"),     QStringLiteral("反动"),
            QStringLiteral("人身攻击"), QStringLiteral("公司侵权"), QStringLiteral("其他")};
}

QString JuBaoInformationViewController::channelWord(int channelType)
{
    static const QStringList words{
        QStringLiteral("的贴子"), QStringLiteral("的贴子回复"), QStringLiteral("的微博"), QStringLiteral("的微博回复"),
        QStringLiteral("的私信"), QStringLiteral("的贴子评论"), QStringLiteral("用户")};
    // Channels count from 1 and the list from 0: channel 3 takes index 2, "的微博", while 0, the
    // value before setChannelType, gives an empty string.
    return channelType >= 1 && channelType <= words.size() ? words.at(channelType - 1) : QString();
}

// Makes a label that wraps over as many lines as its frame holds; the caller has to pass a frame
// high enough. Being its delegate brings link taps to emojiLabelDidSelectLinkWithType.
EmojiLabel *JuBaoInformationViewController::makeLabel(ui::View *parent, const QRectF &frame, const QString &text)
{
    auto *label = new EmojiLabel(frame, parent);
    label->setFont(ui::Font::systemFontOfSize(kFontSize));
    label->setTextColor(Function::getColorForContent3());
    label->setNumberOfLines(0);
    label->setBackgroundColor(Qt::transparent);
    label->setDelegate(this);
    label->setEmojiText(text);
    return label;
}

void JuBaoInformationViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    const qreal width = Function::getScreenWidth();
    const qreal line = ui::View::hairline();
    m_scrollView = new ui::ScrollView(QRectF(0, 0, width, Function::getScreenHeight(this)), view());
    m_scrollView->setBackgroundColor(Qt::transparent);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setAlwaysBounceVertical(true);
    m_scrollView->setDelegate(this);
    addLine(m_scrollView, 10, width);
    // Made without a frame, as its height is known only once the quote, the reasons and the text
    // field are placed.
    m_mainView = new ui::View(m_scrollView);
    m_mainView->setBackgroundColor(Qt::white);

    // The two-argument arg fills both places in one pass, so a user name that contains "%2" is
    // kept as it is.
    m_headerLabel = makeLabel(m_mainView, QRectF(10, 10, width - 20, 18),
                              QStringLiteral("举报@%1 %2").arg(m_username, channelWord(m_channelType)));
    // 10 on each side outside the grey box and 10 on each side inside it. The height must be
    // measured with the same font and width as the label uses, or the text would be cut off or
    // leave a gap.
    const qreal quoteWidth = width - 40;
    const qreal quoteHeight
        = ui::TextMetrics::boundingSize(m_content, ui::Font::systemFontOfSize(kFontSize), quoteWidth).height();
    auto *quote = new ui::View(QRectF(10, 38, width - 20, quoteHeight + 20), m_mainView);
    quote->setBackgroundColor(Function::getColorForGreyBox());
    makeLabel(quote, QRectF(10, 10, quoteWidth, quoteHeight), m_content);

    // With a quote 17 high the reasons start at 38 + 17 + 20 + 10 = 85; three rows of 35 bring y
    // to 190, the text field starts at 200 and mainHeight becomes 260.
    qreal y = addReasonButtons(38 + quoteHeight + 20 + 10, width);
    m_textContent = new ui::TextView(QRectF(10, y + 10, width - 20, 50), m_mainView);
    m_textContent->setFont(ui::Font::systemFontOfSize(kFontSize));
    m_textContent->setBackgroundColor(Function::getColorForBarBg());
    m_textContent->setBorderWidth(line);
    m_textContent->setBorderColor(Function::getColorForFieldBorder());
    m_textContent->setDelegate(this);
    const qreal mainHeight = y + 10 + 50 + 10;
    m_mainView->setFrame(QRectF(0, 10 + line, width, mainHeight));

    const qreal bottom = 10 + line + mainHeight;
    addLine(m_scrollView, bottom, width);
    m_submitButton = new ui::Button(QRectF(10, bottom + line + 10, width - 20, 44), m_scrollView);
    m_submitButton->setBackgroundColor(Function::getColorForButton1());
    m_submitButton->setCornerRadius(4);
    m_submitButton->setTitleForState(QStringLiteral("举报"));
    m_submitButton->setTitleColorForState(Qt::white);
    m_submitButton->setTitleFont(ui::Font::systemFontOfSize(18));
    m_submitButton->onTouchUpInside([this] { handleSubmitButtonClickEvent(); });
    // Reaches 10 below the submit button, so a long quote can be scrolled until the button is in
    // view.
    m_scrollView->setContentSize(QSizeF(width, m_submitButton->frame().bottom() + 10));
}

// Places the reasons in two columns from y down and returns the y below the last row, from which
// the caller goes on.
qreal JuBaoInformationViewController::addReasonButtons(qreal y, qreal width)
{
    const QStringList titles = reasons();
    // On a width of 375 this is 177.5: the columns start at 10 and 187.5 and the right one ends at
    // 365, 10 from the edge.
    const qreal buttonWidth = width / 2 - 10;
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new ui::Button(QRectF(10 + buttonWidth * (i % 2), y, buttonWidth, kReasonHeight), m_mainView);
        button->setTitleForState(titles.at(i));
        button->setTitleColorForState(Function::getColorForContent3());
        button->setTitleFont(ui::Font::systemFontOfSize(kFontSize));
        button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
        button->setTitleEdgeInsets({0, 8, 0, 0});
        button->setImageForState(
            ui::Image::named(i == m_contentType ? QStringLiteral("radio1_check") : QStringLiteral("radio1")));
        button->setTag(i);
        button->onTouchUpInside([this, i] { handleReasonButtonClickEvent(i); });
        // A row is finished after its right button, or after the last button when the count is
        // odd, so a single button in the last row still gets its height.
        if (i % 2 == 1 || i == titles.size() - 1)
            y += kReasonHeight;
    }
    return y;
}

void JuBaoInformationViewController::handleReasonButtonClickEvent(int index)
{
    m_contentType = index;
    // The reason buttons are the buttons directly in m_mainView, told apart by their tags; the
    // submit button lies in the scroll view and is not touched. Redrawing all of them leaves
    // exactly one checked.
    for (ui::Button *button : m_mainView->findChildren<ui::Button *>(QString(), Qt::FindDirectChildrenOnly))
        button->setImageForState(
            ui::Image::named(button->tag() == index ? QStringLiteral("radio1_check") : QStringLiteral("radio1")));
}

void JuBaoInformationViewController::handleSubmitButtonClickEvent()
{
    // The flag stops a second tap while a report is on its way; the disabled button stops one
    // after a report was accepted.
    if (m_theRequestIsBeingSubmitted || !m_submitButton || !m_submitButton->isEnabled())
        return;
    m_theRequestIsBeingSubmitted = true;
    showHud();
    const QVariantMap parameters{{QStringLiteral("Content"), m_textContent->text()},
                                 {QStringLiteral("InfoId"), m_infoId},
                                 {QStringLiteral("ContentType"), m_contentType},
                                 {QStringLiteral("ChannelType"), m_channelType},
                                 {QStringLiteral("BadUserId"), m_badUserId}};
    QuanziCompose::addReportWithParameters(parameters, this, [this](const net::Error &error) {
        hideHud();
        // Cleared before the error is looked at, so a failed report can be sent again from the
        // same form.
        m_theRequestIsBeingSubmitted = false;
        if (error) {
            handleError(error);
            return;
        }
        successTipsWithText(QStringLiteral("举报成功"));
        if (!m_submitButton)
            return;
        // From here on the disabled button alone prevents another report, since the flag is
        // already cleared.
        m_submitButton->setEnabled(false);
        m_submitButton->setTitleColorForState(Function::getColorForFaint());
        m_submitButton->setTitleForState(kReportedTitle);
    });
}

bool JuBaoInformationViewController::textViewShouldChangeTextInRangeReplacementText(ui::TextView *textView,
                                                                                    const ui::Range &range,
                                                                                    const QString &text)
{
    // A return key closes the keyboard, while pasted text that merely contains line breaks does
    // not. The call is queued so that focus is not given up in the middle of the text view's own
    // change, and the pointer is guarded because the view may be gone by then.
    if (text == QLatin1String("\n"))
        QMetaObject::invokeMethod(
            this,
            [textView = QPointer<ui::TextView>(textView)] {
                if (textView)
                    textView->resignFirstResponder();
            },
            Qt::QueuedConnection);
    return ui::TextLimit::shouldChange(textView, range, text, kMaxContentLength);
}

void JuBaoInformationViewController::scrollViewWillBeginDragging(ui::ScrollView *)
{
    if (m_textContent)
        m_textContent->resignFirstResponder();
}

void JuBaoInformationViewController::emojiLabelDidSelectLinkWithType(EmojiLabel *, const QString &link,
                                                                     EmojiLinkType type)
{
    // Addresses and numbers of other users stay out of the log.
    switch (type) {
    // The one kind of link that leads somewhere; the others are only logged.
    case EmojiLinkType::At:
        openSpace(withoutAt(link));
        return;
    case EmojiLinkType::Url:
        qCDebug(lcCircles) << "点击了链接";
        return;
    case EmojiLinkType::Email:
        qCDebug(lcCircles) << "点击了邮箱";
        return;
    case EmojiLinkType::PoundSign:
        qCDebug(lcCircles) << "点击了话题" << link;
        return;
    case EmojiLinkType::PhoneNumber:
        qCDebug(lcCircles) << "点击了电话";
        return;
    }
}

void JuBaoInformationViewController::openSpace(const QString &name)
{
    auto *space = new SpaceViewController;
    space->setUsername(name);
    pushScreen(space, name);
}
