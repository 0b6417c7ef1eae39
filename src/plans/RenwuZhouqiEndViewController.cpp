/*
 * Loads one finished or abandoned plan by its id and builds the page only once the data has
 * arrived, so until then every view pointer is null. A failed load puts up a substitute view whose
 * retry button runs the same load again. Building stacks the parts downwards with a running y and
 * ends by hooking up the keyboard, which shrinks the scroll view while it is open. Sending the
 * note is a chain: store the summary, refresh the user state, then leave the page, each step
 * starting only if the one before succeeded.
 */
#include "plans/RenwuZhouqiEndViewController.h"

#include "plans/RenwuPageParts.h"

#include "app/util/Function.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"

#include <QLocale>

using RenwuPageParts::addLine;

namespace {

// Holds the title and dates down to 75, the grey box from 85 to 145 and the circles from 163 to
// 253, which leaves 20 below them. Moving any of these means changing this height too, since the
// parts below the panel are placed from it.
constexpr qreal kPanelHeight = 273;
constexpr qreal kCircle = 90;
constexpr int kKeyboardMs = 300;

ui::Label *addLabel(ui::View *parent, const QRectF &frame, qreal size, const QColor &color, const QString &text,
                    ui::TextAlignment alignment = ui::TextAlignment::Center)
{
    auto *l = new ui::Label(frame);
    l->setFont(ui::Font::systemFontOfSize(size));
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    l->setBackgroundColor(Qt::transparent);
    l->setText(text);
    parent->addSubview(l);
    return l;
}

// QLocale() is the application's default locale, so the digits follow it while the order of year,
// month and day stays fixed.
QString dayText(const QString &serverDate)
{
    return QLocale().toString(Function::dateWithJsonString(serverDate), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

RenwuZhouqiEndViewController::RenwuZhouqiEndViewController(QObject *parent) : RootViewController(parent) { }

RenwuZhouqiEndViewController::~RenwuZhouqiEndViewController() = default;

// The id is read as soon as the view loads, so setUserFitnessWayId must be called before that;
// otherwise the request goes out with 0.
void RenwuZhouqiEndViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    getData();
}

void RenwuZhouqiEndViewController::getData()
{
    // On a retry this runs inside the click of a button that belongs to this view, so the deletion
    // has to wait for the event loop. On the first load the pointer is null.
    if (m_failureView)
        m_failureView->deleteLater();
    showHud();
    UserFitnessWayComplete::getWithUserFitnessWayId(m_userFitnessWayId, this,
                                                    [this](const auto &data, const net::Error &error) {
                                                        hideHud();
                                                        // The error is tested before data is dereferenced;
                                                        // the page is built from a successful answer only.
                                                        if (error) {
                                                            handleError(error);
                                                            showFailure();
                                                            return;
                                                        }
                                                        creagePageContentWithData(*data);
                                                    });
}

void RenwuZhouqiEndViewController::showFailure()
{
    // Without the page there is no button; an ended plan has no back item
    // either, so the page offers both ways out itself.
    const qreal width = Function::getScreenWidth();
    m_failureView = new ui::View(QRectF(0, 0, width, Function::getScreenHeight(this)));
    view()->addSubview(m_failureView);
    addLabel(m_failureView, QRectF(10, 120, width - 20, 30), 16, Function::getColorForContent3(),
             QStringLiteral("加载失败，请检查网络后重试"));
    const QList<QPair<QString, std::function<void()>>> buttons{
        {kRetryTitle, [this] { getData(); }}, {kBackTitle, [this] {
                                                   if (navigationController())
                                                       navigationController()->popViewControllerAnimated(true);
                                               }}};
    qreal y = 170;
    for (const auto &[title, action] : buttons) {
        auto *button = new ui::Button(QRectF(10, y, width - 20, 44));
        // The title also picks the colour, so retry stands out and the way back stays pale.
        button->setBackgroundColor(title == kRetryTitle ? Function::getColorForButton1() : Function::getColorForLine());
        button->setTitleForState(title);
        button->setTitleColorForState(Qt::white);
        button->setTitleFont(ui::Font::systemFontOfSize(18));
        button->setCornerRadius(4);
        button->onTouchUpInside(action);
        m_failureView->addSubview(button);
        // 44 for the button and a gap of 10: the two sit at 170 and 224.
        y += 54;
    }
}

// Meant to run once per page, which holds because a retry is offered only after a failure. A
// second run would lay another scroll view over the first and connect the keyboard signals twice.
void RenwuZhouqiEndViewController::creagePageContentWithData(const UserFitnessWayComplete &data)
{
    const qreal width = Function::getScreenWidth();
    m_scrollView = new ui::ScrollView(QRectF(0, 0, width, Function::getScreenHeight(this)));
    m_scrollView->setBackgroundColor(Qt::transparent);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setAlwaysBounceVertical(true);
    view()->addSubview(m_scrollView);

    qreal y = addPanel(data, 10, width);
    addLabel(m_scrollView, QRectF(10, y, width - 20, 40), 14, Function::getColorForTitle3(), QStringLiteral("使用小结"),
             ui::TextAlignment::Left);
    y += 40;
    addLine(m_scrollView, y, width);
    y += ui::View::hairline();
    m_summary = new ui::TextView(QRectF(0, y, width, 100));
    m_summary->setFont(ui::Font::systemFontOfSize(16));
    m_summary->setBackgroundColor(Qt::white);
    m_summary->setTag(kSummaryTag);
    m_summary->setDelegate(this);
    m_scrollView->addSubview(m_summary);
    // The hint is a label lying on the text view, not part of its text, so it can't be sent as the
    // note.
    m_placeholder = addLabel(m_summary, QRectF(8, 3, 200, 30), 16, Function::getColorForMemo2(), kPlaceholder,
                             ui::TextAlignment::Left);
    // Lets a tap on the hint through to the text view beneath it.
    m_placeholder->setUserInteractionEnabled(false);
    y += 100;
    addLine(m_scrollView, y, width);
    y += ui::View::hairline() + 15;
    m_sendButton = new ui::Button(QRectF(10, y, width - 20, 44));
    m_sendButton->setBackgroundColor(Function::getColorForButton1());
    m_sendButton->setTitleForState(QStringLiteral("确定"));
    m_sendButton->setTitleColorForState(Qt::white);
    m_sendButton->setTitleFont(ui::Font::systemFontOfSize(18));
    m_sendButton->setCornerRadius(4);
    m_sendButton->onTouchUpInside([this] { handleButtonClickEvent(); });
    m_scrollView->addSubview(m_sendButton);
    // y is still the top of the button here, so its height of 44 and a margin of 10 are added.
    m_scrollView->setContentSize(QSizeF(width, y + 44 + 10));

    ui::Keyboard *keyboard = ui::Keyboard::instance();
    connect(keyboard, &ui::Keyboard::keyboardWillShow, this, &RenwuZhouqiEndViewController::keyboardWillShow);
    connect(keyboard, &ui::Keyboard::keyboardWillHide, this, &RenwuZhouqiEndViewController::keyboardWillHide);
}

// Draws the white panel between two hairlines, starting at y, and returns the y just below the
// lower line, where the caller goes on.
qreal RenwuZhouqiEndViewController::addPanel(const UserFitnessWayComplete &data, qreal y, qreal width)
{
    addLine(m_scrollView, y, width);
    y += ui::View::hairline();
    auto *panel = new ui::View(QRectF(0, y, width, kPanelHeight));
    panel->setBackgroundColor(Qt::white);
    m_scrollView->addSubview(panel);
    addLabel(panel, QRectF(0, 15, width, 30), 20, Function::getColorForTitle1(), data.title());
    addLabel(panel, QRectF(0, 45, width, 30), 12, Function::getColorForContent3(),
             QStringLiteral("%1 ～ %2").arg(dayText(data.startDateTime()), dayText(data.endDateTime())));
    const qreal boxWidth = width - 20;
    auto *box = new ui::View(QRectF(10, 85, boxWidth, 60));
    box->setBackgroundColor(Function::getColorForGreyBox());
    box->setCornerRadius(5);
    panel->addSubview(box);
    const qreal x = (boxWidth - 160) / 2;
    addLabel(box, QRectF(x, 20, 70, 20), 14, Function::getColorForContent2(), QStringLiteral("本期减重"),
             ui::TextAlignment::Right);
    // Always one decimal: 3 shows as 3.0, and a gain in weight shows as a negative number.
    addLabel(box, QRectF(x + 70, 12, 70, 30), 30, Function::getColorForContent2(),
             Function::stringWithFormat("%.1f", double(data.lossWeight())));
    addLabel(box, QRectF(x + 140, 20, 30, 20), 14, Function::getColorForContent2(), QStringLiteral("kg"),
             ui::TextAlignment::Left);
    addCircles(panel, data, width);
    y += kPanelHeight;
    addLine(m_scrollView, y, width);
    return y + ui::View::hairline();
}

void RenwuZhouqiEndViewController::addCircles(ui::View *panel, const UserFitnessWayComplete &data, qreal width)
{
    // Three circles leave four equal gaps. At a width of 375 the gap is (375 - 270) / 4 = 26.25,
    // so the circles start at 26.25, 142.5 and 258.75. Below 270 the gap turns negative and they
    // overlap.
    const qreal gap = (width - 3 * kCircle) / 4;
    const struct
    {
        QColor color;
        QString name;
        int count;
    } circles[] = {{Function::getColorForPerfectCount(), QStringLiteral("完美"), data.good()},
                   {Function::getColorForSoSoCount(), QStringLiteral("一般"), data.normal()},
                   {Function::getColorForPoorCount(), QStringLiteral("很差"), data.bad()}};
    for (int i = 0; i < 3; ++i) {
        auto *circle = new ui::View(QRectF((i + 1) * gap + i * kCircle, 163, kCircle, kCircle));
        circle->setBackgroundColor(circles[i].color);
        circle->setCornerRadius(kCircle / 2);
        panel->addSubview(circle);
        addLabel(circle, QRectF(0, 20, kCircle, 20), 14, Qt::white, circles[i].name);
        addLabel(circle, QRectF(0, 40, kCircle, 30), 26, Qt::white, QString::number(circles[i].count));
    }
}

bool RenwuZhouqiEndViewController::textViewShouldChangeTextInRangeReplacementText(ui::TextView *textView,
                                                                                  const ui::Range &,
                                                                                  const QString &text)
{
    // Return alone closes the keyboard; a pasted text with breaks goes in.
    if (textView->tag() == kSummaryTag && text == QLatin1String("\n")) {
        textView->resignFirstResponder();
        // Refusing the change keeps the line break out of the note.
        return false;
    }
    return true;
}

void RenwuZhouqiEndViewController::textViewDidChange(ui::TextView *textView)
{
    // The hint is emptied rather than hidden, and comes back once the text is deleted.
    if (m_placeholder)
        m_placeholder->setText(textView->text().isEmpty() ? kPlaceholder : QString());
}

void RenwuZhouqiEndViewController::keyboardWillShow(const ui::KeyboardInfo &info)
{
    if (!m_scrollView)
        return;
    const qreal keyboard = info.frameEnd.height();
    const qreal screen = Function::getScreenHeight(this);
    QRectF frame = m_scrollView->frame();
    frame.setHeight(screen - keyboard);
    ui::Animation::animate(m_scrollView, "frame", frame, kKeyboardMs);
    // Scrolls the end of the content, with the button, to just above the keyboard. Leaving out the
    // hairlines the content is 492 high: with a screen of 600 and a keyboard of 250 the frame
    // becomes 350 and the offset 250 + 492 - 600 = 142. On a screen of 800 the sum is -58, so it
    // stays at 0 because everything already fits.
    const qreal offset = keyboard + m_scrollView->contentSize().height() - screen;
    m_scrollView->setContentOffsetAnimated(QPointF(0, qMax<qreal>(0, offset)), true);
}

void RenwuZhouqiEndViewController::keyboardWillHide(const ui::KeyboardInfo &)
{
    if (!m_scrollView)
        return;
    // Only the height changes back; position and width are taken over from the current frame.
    QRectF frame = m_scrollView->frame();
    frame.setHeight(Function::getScreenHeight(this));
    ui::Animation::animate(m_scrollView, "frame", frame, kKeyboardMs);
}

void RenwuZhouqiEndViewController::handleButtonClickEvent()
{
    // The method is public and may be called before the page is built, when there is no note to
    // send.
    if (!m_summary)
        return;
    m_summary->resignFirstResponder();
    showHud();
    // The text goes out as typed, even when empty. After an error the page stays as it is, so the
    // note is kept and can be sent again.
    UserFitnessWayComplete::putSummary(m_userFitnessWayId, m_summary->text(), this, [this](const net::Error &error) {
        hideHud();
        if (error) {
            handleError(error);
            return;
        }
        // The page closes only when the refresh reports success; otherwise it stays open, and
        // pressing the button again repeats both steps.
        updateLatestUserStateWithBlock([this](bool ok) {
            if (ok && navigationController())
                navigationController()->popViewControllerAnimated(true);
        });
    });
}
