/*
 * Builds the settings page as a stack of rows and runs the action behind each one. Clearing the
 * image cache, bringing back the beginner tips and turning task reminders off first ask through
 * showQuestion, and the alert's tag leads the answer back to the matching method. Turning
 * reminders on takes effect at once. Small facts are kept as stored settings: a value under
 * kCloseClock means reminders are off, and a value under the local version string means the review
 * row has been tapped, which hides its badge.
 */
#include "MySetViewController.h"

#include "account/LTHDemoViewController.h"
#include "account/MeRows.h"
#include "account/MyAboutUsViewController.h"

#include "app/records/UserState.h"
#include "app/server/StaticData.h"
#include "app/store/AFLocalImageCache.h"
#include "app/store/SaveData.h"
#include "app/util/Function.h"
#include "app/util/StoreLinks.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/RowStacker.h"
#include "app/widgets/Styles.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Application.h"
#include "platform/ui/Badge.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"

#include <QUrl>

namespace {

constexpr qreal kCacheLabelRight = 20;
constexpr qreal kRankBadgeWidth = 80;
constexpr qreal kVersionFontSize = 12;
constexpr qint64 kMegabyte = 1048576;

} // namespace

MySetViewController::MySetViewController(QObject *parent) : RootViewController(parent) { }

MySetViewController::~MySetViewController() = default;

void MySetViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    const style::FormRow st;
    const qreal width = Function::getScreenWidth();
    const FormViews::ScrollingContent scrolling
        = FormViews::scrollingContent(width, Function::getScreenHeight(this), view());
    m_rootScrollView = scrolling.scrollView;
    m_rootView = scrolling.content;
    RowStacker rows(scrolling.content, width, st.inset);

    rows.skip(st.margin);
    rows.hairline(st.lineColor);
    ui::View *password = MeRows::row(rows, QStringLiteral("隐私保护"));
    MeRows::arrow(password);
    MeRows::cover(password, [this] { handleSoftPasswordButtonClickEvent(); });

    rows.skip(st.margin);
    rows.hairline(st.lineColor);
    ui::View *cache = MeRows::row(rows, QStringLiteral("清空图片缓存"));
    m_cacheSizeLabel = MeRows::note(cache, cacheImageSizeToString(), kCacheLabelRight);
    m_cacheSizeLabel->setTextColor(Function::getColorForMemo2());
    MeRows::arrow(cache);
    MeRows::cover(cache, [this] { handleClearCacheButtonClickEvent(); });
    ui::View *tips = MeRows::row(rows, QStringLiteral("重新开启新手提示"));
    MeRows::arrow(tips);
    MeRows::cover(tips, [this] { handleOpenTipsButtonClickEvent(); });
    ui::View *clock = MeRows::row(rows, QStringLiteral("任务提醒"));
    ui::Switch *control = MeRows::rowSwitch(clock);
    control->setTag(kSwitchTag);
    // Reminders are on unless kCloseClock holds a value. This is set before the handler is
    // attached, so showing the stored state cannot run handleSwitchEvent.
    control->setOn(!SaveData::hasValue(SaveData::kCloseClock));
    control->onValueChanged([this] { handleSwitchEvent(); });
    m_switchClock = control;

    rows.skip(st.margin);
    rows.hairline(st.lineColor);
    ui::View *about = MeRows::row(rows, QStringLiteral("关于我们"));
    MeRows::arrow(about);
    MeRows::cover(about, [this] { handleAboutUsButtonClickEvent(); });
    ui::View *review = MeRows::row(rows, QStringLiteral("给我评分"));
    // The version string itself is the key, so a new version has no value yet and shows the badge
    // again until the row is tapped.
    if (!SaveData::hasValue(StaticData::getLocalVersion())) {
        auto *holder = new ui::View(QRectF(st.inset, 0, kRankBadgeWidth, review->frame().height()), review);
        auto *badge = new ui::Badge(holder);
        badge->setBadgeText(QStringLiteral("0"));
        badge->setCenter(QPointF(kRankBadgeWidth - ui::Badge::dotSize / 2, review->frame().height() / 2));
        m_appRankBadgeRootView = holder;
    }
    MeRows::arrow(review);
    MeRows::cover(review, [this] { handleSoftReviewButtonClickEvent(); });

    auto *version = new ui::Label(rows.nextWide(st.height), scrolling.content);
    version->setText(QStringLiteral("版本号：%1").arg(StaticData::getLocalVersion()));
    version->setTextColor(Function::getColorForNote());
    version->setFont(ui::Font::systemFontOfSize(kVersionFontSize));
    version->setTextAlignment(ui::TextAlignment::Center);
    rows.skip(st.margin);
    rows.finish(m_rootScrollView);
}

QString MySetViewController::sizeText(qint64 bytes)
{
    // Single precision before the division, as the size was always shown.
    const float count = float(bytes);
    // Exactly 1048576 bytes still counts as kilobytes and gives 1024.00K; 1572864 bytes gives
    // 1.50M, and an empty cache 0.00K.
    if (bytes <= kMegabyte)
        return Function::stringWithFormat("%.2fK", double(count / 1024));
    return Function::stringWithFormat("%.2fM", double(count / float(kMegabyte)));
}

QString MySetViewController::cacheImageSizeToString()
{
    return sizeText(AFLocalImageCache().dirSizeInCache(AFLocalImageCache::cacheDirectoryName()));
}

// ---- Rows ------------------------------------------------------------------------------

void MySetViewController::handleSoftPasswordButtonClickEvent()
{
    pushScreen(new LTHDemoViewController, QStringLiteral("隐私保护"));
}

void MySetViewController::handleClearCacheButtonClickEvent()
{
    showQuestion(QStringLiteral("您确定要清空本地的图片缓存吗？"), kClearCacheAlertTag);
}

void MySetViewController::handleOpenTipsButtonClickEvent()
{
    showQuestion(QStringLiteral("您确认要再次打开新手提示吗？"), kOpenTipsAlertTag);
}

void MySetViewController::handleAboutUsButtonClickEvent()
{
    pushScreen(new MyAboutUsViewController, QStringLiteral("关于我们"));
}

void MySetViewController::handleSoftReviewButtonClickEvent()
{
    // The tap itself is what counts: the mark is stored before the review page opens, whether or
    // not a review is then written.
    SaveData::setValueToSettingWithName(StaticData::getLocalVersion(), QStringLiteral("ok"));
    delete m_appRankBadgeRootView.data();
    ui::Application::sharedApplication()->openURL(StoreLinks::reviewPage());
}

void MySetViewController::handleSoftUpdateButtonClickEvent()
{
    ui::Application::sharedApplication()->openURL(StoreLinks::appPage());
}

void MySetViewController::handleSwitchEvent()
{
    if (!m_switchClock)
        return;
    // The switch already reads off here, yet nothing is stored until the question is answered;
    // answerCloseClock either saves the choice or turns the switch back.
    if (!m_switchClock->isOn()) {
        showQuestion(QStringLiteral("关闭后你将无法收到所有任务的提醒通知，确定要关闭吗？"), kCloseClockAlertTag);
        return;
    }
    // This change to on comes from answerCloseClock undoing a cancelled switch-off, not from the
    // user. Clearing the flag lets the next real tap through; without the check a cancel would
    // announce 开启成功 and rebuild the reminders.
    if (m_switchClockCancelHuitan) {
        m_switchClockCancelHuitan = false;
        return;
    }
    // Reminders being on is stored as the absence of the key, and the key changes before the
    // rebuild, here as in answerCloseClock.
    SaveData::removeValueFromSettingWithName(SaveData::kCloseClock);
    rebuildReminders();
    successTipsWithText(QStringLiteral("开启成功"));
}

void MySetViewController::rebuildReminders()
{
    // Without a user the rebuild still clears the task reminders away.
    const UserState *state = userState();
    setClockWithUserState(state ? *state : UserState());
}

// ---- Alerts ------------------------------------------------------------------------------

void MySetViewController::showQuestion(const QString &message, int tag)
{
    // The tag is the only link from the answer to its question, so each question needs its own; 确定
    // comes back as index 1.
    auto *alert
        = new ui::AlertView(QStringLiteral("提示"), message, this, QStringLiteral("取消"), {QStringLiteral("确定")});
    alert->setTag(tag);
    alert->show();
}

void MySetViewController::alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex)
{
    // The base class sees each answer first; tags this page does not know then fall to the default
    // case and do nothing more.
    RootViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    switch (alertView->tag()) {
    case kClearCacheAlertTag:
        if (buttonIndex == 1)
            clearCache();
        break;
    case kOpenTipsAlertTag:
        if (buttonIndex == 1)
            openTips();
        break;
    case kCloseClockAlertTag:
        answerCloseClock(buttonIndex);
        break;
    default:
        break;
    }
}

void MySetViewController::clearCache()
{
    // A failed delete ends here with no message, leaving the WebImage cache and the size label as
    // they were.
    if (!AFLocalImageCache().deleteDirInCache(AFLocalImageCache::cacheDirectoryName()))
        return;
    WebImage::clearCache();
    successTipsWithText(QStringLiteral("清除缓存成功"));
    // The size is measured again rather than set to zero, so the label shows what is really on
    // disk.
    if (m_cacheSizeLabel)
        m_cacheSizeLabel->setText(cacheImageSizeToString());
}

void MySetViewController::openTips()
{
    for (const QString &key : SaveData::tipKeys())
        SaveData::removeValueFromSettingWithName(key);
    // No block is passed, so the success message neither waits for the refresh nor depends on its
    // result.
    updateLatestUserStateWithBlock();
    successTipsWithText(QStringLiteral("成功"));
}

void MySetViewController::answerCloseClock(int buttonIndex)
{
    if (buttonIndex == 1) {
        SaveData::setValueToSettingWithName(SaveData::kCloseClock, QStringLiteral("ok"));
        rebuildReminders();
        successTipsWithText(QStringLiteral("关闭成功"));
        return;
    }
    // Putting the switch back reports one change, which is swallowed.
    m_switchClockCancelHuitan = true;
    // The flag has to be set by now, since the change this call reports lands in the on branch of
    // handleSwitchEvent.
    if (m_switchClock)
        m_switchClock->setOnAnimated(true, true);
}
