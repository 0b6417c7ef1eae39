/*
 * Loads the account, draws the rows from it and turns switch changes into bind and unbind
 * requests. A successful request leads back to loadData, which fetches the account again and
 * rebuilds the rows, so the switches follow the server's answer and not the user's tap. Until then
 * isBound still gives the old state, and each failed or cancelled step puts the switch back to it.
 * The password and e-mail pages hold the same account object, so after their save createContent
 * alone is enough.
 */
#include "MyAccountViewController.h"

#include "account/MeRows.h"
#include "account/MyEditPasswordViewController.h"
#include "account/MyEmailViewController.h"

#include "app/server/AppConfiguration.h"
#include "app/util/Function.h"
#include "app/widgets/NameLine.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/RowStacker.h"
#include "app/widgets/Styles.h"

#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"

#include "services/Services.h"
#include "services/SocialService.h"

namespace {

constexpr qreal kHeaderHeight = 30;
constexpr qreal kIconSize = 25;
// Right inset of a note that shares its row with an arrow.
constexpr qreal kArrowRoom = 25;

void header(RowStacker &rows, ui::View *content, const QString &text)
{
    const style::FormRow st;
    auto *label = new ui::Label(rows.next(kHeaderHeight), content);
    label->setText(text);
    label->setTextColor(Function::getColorForTitle3());
    label->setFont(ui::Font::systemFontOfSize(st.fontSize));
    rows.hairline(st.lineColor);
}

} // namespace

// Built once, on the first call. The alert tags must differ from each other, because the tag is
// how an answered alert finds its platform again. One scheme that opens is enough to count the app
// as present, which is why Sina can list two.
const QList<MyAccountViewController::Platform> &MyAccountViewController::platforms()
{
    static const QList<Platform> list = {
        {SocialService::kWechatSession,
         {QStringLiteral("weixin://")},
         QStringLiteral("icon_weixin_1"),
         QStringLiteral("微信绑定"),
         1000,
         QStringLiteral("你要放弃用微信进行快捷登录吗？")},
        {SocialService::kQQ,
         {QStringLiteral("mqq://")},
         QStringLiteral("icon_qq_1"),
         QStringLiteral("QQ绑定"),
         2000,
         QStringLiteral("你要放弃用QQ进行快捷登录吗？")},
        {SocialService::kSina,
         {QStringLiteral("weibo://"), QStringLiteral("sinaweibohd://")},
         QStringLiteral("icon_weibo_1"),
         QStringLiteral("微博绑定"),
         3000,
         QStringLiteral("你要放弃用微博进行快捷登录吗？")},
    };
    return list;
}

MyAccountViewController::MyAccountViewController(QObject *parent) : RootViewController(parent) { }

MyAccountViewController::~MyAccountViewController() = default;

void MyAccountViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    loadData();
}

void MyAccountViewController::loadData()
{
    // The page loads without the HUD; errors still show.
    UserAccount::getWithParameters({}, this,
                                   [this](const std::optional<UserAccount> &account, const net::Error &error) {
                                       // On an error, or on an answer without an account, the rows
                                       // already on the page stay as they are.
                                       if (error) {
                                           handleError(error);
                                           return;
                                       }
                                       if (!account)
                                           return;
                                       // Held by shared pointer because the password and e-mail
                                       // pages write their result into this same object.
                                       m_userAccount = std::make_shared<UserAccount>(*account);
                                       createContent();
                                   });
}

bool MyAccountViewController::isBound(const QString &platformName) const
{
    if (!m_userAccount)
        return false;
    // Reads the loaded account, never the switch, so a switch the user has just moved can differ
    // from it. handleSwitchEvent relies on that difference.
    for (const Social &social : m_userAccount->socials()) {
        if (social.platformName() == platformName)
            return true;
    }
    return false;
}

bool MyAccountViewController::isAppPresent(const Platform &platform)
{
    for (const QString &scheme : platform.schemes) {
        if (ui::Application::sharedApplication()->canOpenURL(QUrl(scheme)))
            return true;
    }
    return false;
}

void MyAccountViewController::createContent()
{
    // Runs again after each load and each reported change, so the previous rows have to go first.
    // They are deleted later, from the event loop, and may outlive this call for a moment.
    if (m_rootScrollView)
        m_rootScrollView->deleteLater();
    // Cleared at once, so that switchFor cannot return a switch of the old rows.
    m_switches.clear();
    if (!m_userAccount)
        return;
    const UserAccount &account = *m_userAccount;
    const style::FormRow st;
    const qreal width = Function::getScreenWidth();
    // Built off screen, then added: views made inside a shown view stay hidden.
    ui::View staging;
    const FormViews::ScrollingContent scrolling
        = FormViews::scrollingContent(width, Function::getScreenHeight(this), &staging);
    m_rootScrollView = scrolling.scrollView;
    RowStacker rows(scrolling.content, width, st.inset);
    rows.skip(st.margin);
    header(rows, scrolling.content, QStringLiteral("Zelvara帐号"));

    const QString nameCaption = QStringLiteral("昵称");
    ui::View *name = MeRows::row(rows, nameCaption);
    ui::Label *username = MeRows::note(name, QString(), st.inset);
    username->setTextColor(Function::getColorForTitle1());
    username->setFont(ui::Font::systemFontOfSize(st.fontSize));
    // The name, aligned right, keeps clear of the caption on its left (same
    // font): a long one is cut with "…".
    const qreal nameLeft = st.inset + username->font().widthOfText(nameCaption) + NameLine::kGap;
    // The width is what remains between nameLeft and the right inset. In a row 320 wide with an
    // inset of 10 and nameLeft at 60, the label gets 250 and ends at 310.
    username->setFrame(QRectF(nameLeft, 0, name->frame().width() - st.inset - nameLeft, name->frame().height()));
    // The text comes last because textForLabel is given the label, whose font and frame must
    // already be set.
    username->setText(Function::textForLabel(username, account.username()));

    ui::View *password
        = MeRows::row(rows, account.isPassword() ? QStringLiteral("修改密码") : QStringLiteral("设置密码"));
    MeRows::arrow(password);
    if (!account.isPassword())
        MeRows::note(password, QStringLiteral("未设置密码，点击设置"), kArrowRoom);
    MeRows::cover(password, [this] { handleEditPasswordButtonClickEvent(); });

    ui::View *email = MeRows::row(rows, QStringLiteral("绑定邮箱"));
    MeRows::arrow(email);
    MeRows::note(email, account.isEmail() ? account.email() : QStringLiteral("未绑定（可用于帐号找回密码）"),
                 kArrowRoom);
    MeRows::cover(email, [this] { handleEmailButtonClickEvent(); });

    QList<Platform> shown;
    for (const Platform &platform : platforms()) {
        // A bound platform is listed even when its app is missing, so that it can still be
        // unbound. An unbound one without its app is left out, since no login could follow.
        if (isBound(platform.platformName) || isAppPresent(platform))
            shown << platform;
    }
    if (!shown.isEmpty()) {
        rows.skip(st.margin);
        header(rows, scrolling.content, QStringLiteral("第三方帐号（绑定后可快捷登录）"));
    }
    for (const Platform &platform : shown) {
        ui::View *band = MeRows::row(rows, QString());
        auto *icon = new ui::ImageView(QRectF(st.inset, (st.height - kIconSize) / 2, kIconSize, kIconSize), band);
        icon->setImage(ui::Image::named(platform.iconName));
        MeRows::caption(band, platform.label, st.inset + kIconSize + 8, width / 2);
        ui::Switch *control = MeRows::rowSwitch(band);
        // Set before the handler is attached, so the starting value cannot be taken for a change
        // by the user.
        control->setOn(isBound(platform.platformName));
        // The lambda needs its own copy of the name: the list it comes from ends with this
        // function.
        const QString platformName = platform.platformName;
        control->onValueChanged([this, platformName] { handleSwitchEvent(platformName); });
        m_switches.insert(platformName, control);
    }
    rows.skip(st.margin);
    rows.finish(scrolling.scrollView);
    // Moves the finished scroll view out of the local staging view before that goes out of scope.
    view()->addSubview(scrolling.scrollView);
}

void MyAccountViewController::handleEditPasswordButtonClickEvent()
{
    if (!m_userAccount)
        return;
    auto *page = new MyEditPasswordViewController;
    const bool hasPassword = m_userAccount->isPassword();
    // Set before the push, because the page decides on its old-password entry while its view
    // loads.
    page->setIsNewAdd(!hasPassword);
    page->setUserAccount(m_userAccount);
    page->setDelegateReload(this);
    pushScreen(page, hasPassword ? QStringLiteral("修改密码") : QStringLiteral("设置密码"));
}

void MyAccountViewController::handleEmailButtonClickEvent()
{
    if (!m_userAccount)
        return;
    auto *page = new MyEmailViewController;
    page->setUserAccount(m_userAccount);
    page->setDelegateReload(this);
    pushScreen(page, m_userAccount->isEmail() ? QStringLiteral("修改绑定邮箱") : QStringLiteral("绑定邮箱"));
}

// Callers pass the value that isBound gives. Should the switch report this as a change,
// handleSwitchEvent finds both in agreement and does nothing.
void MyAccountViewController::putBack(const QString &platformName, bool on)
{
    if (ui::Switch *control = switchFor(platformName))
        control->setOnAnimated(on, true);
}

void MyAccountViewController::handleSwitchEvent(const QString &platformName)
{
    ui::Switch *control = switchFor(platformName);
    if (!control)
        return;
    // The switch against the account tells what is wanted: on and unbound means bind, off and
    // bound means unbind. When the two agree there is nothing to do.
    const bool bound = isBound(platformName);
    // The result is used without a test for the end. A switch exists for this name, and its row
    // was made from an entry of the same list.
    const auto platform = std::find_if(platforms().begin(), platforms().end(),
                                       [&](const Platform &p) { return p.platformName == platformName; });
    if (control->isOn() && !bound) {
        // Without the platform's app no login can follow: the switch goes back.
        if (!isAppPresent(*platform)) {
            putBack(platformName, false);
            return;
        }
        // The switch stays on while the login runs. Each exit that does not reach bindSocial has
        // to put it back.
        Services::social()->login(platformName, this, [this, platformName](int responseCode) {
            if (responseCode != SocialService::kResponseSuccess) {
                putBack(platformName, false);
                return;
            }
            if (platformName == SocialService::kSina)
                Services::social()->followSinaAccount(AppConfiguration::weiboFollowAccount());
            const std::optional<SocialAccount> account = Services::social()->account(platformName);
            // A confirmed login without the ids cannot be bound.
            if (!account || account->usid.isEmpty() || account->platformName.isEmpty()) {
                putBack(platformName, false);
                return;
            }
            bindSocial(*account, platformName);
        });
        return;
    }
    if (!control->isOn() && bound) {
        // Nothing is sent until the alert is answered. The alert carries just the tag, from which
        // alertViewClickedButtonAtIndex finds the platform.
        auto *alert = new ui::AlertView(QStringLiteral("提示"), platform->unbindQuestion, this, QStringLiteral("取消"),
                                        {QStringLiteral("确定")});
        alert->setTag(platform->alertTag);
        alert->show();
    }
}

void MyAccountViewController::alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex)
{
    RootViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    for (const Platform &platform : platforms()) {
        if (platform.alertTag != alertView->tag())
            continue;
        // Index 1 is "确定", the button after "取消". Any other answer keeps the binding, so the
        // switch returns to on.
        if (buttonIndex == 1)
            cancelBindSocial(platform.platformName);
        else
            putBack(platform.platformName, true);
    }
}

void MyAccountViewController::bindSocial(const SocialAccount &account, const QString &platformName)
{
    // These keys are spelt "UsId" and "PlatformName", while cancelBindSocial sends "usid" and
    // "platformname". Keep each request's own spelling.
    const QVariantMap parameters{{QStringLiteral("UsId"), account.usid},
                                 {QStringLiteral("PlatformName"), account.platformName}};
    showHud();
    UserAccount::addSocialWithParameters(parameters, this, [this, platformName](const net::Error &error) {
        hideHud();
        if (error) {
            putBack(platformName, false);
            handleError(error);
            return;
        }
        successTipsWithText(QStringLiteral("绑定成功"));
        // The account in memory does not have the new binding yet. The reload brings it and makes
        // the switches anew.
        loadData();
    });
}

void MyAccountViewController::cancelBindSocial(const QString &platformName)
{
    if (!m_userAccount)
        return;
    // Unbinding needs the id stored with the account, not the one of a current login, so it works
    // without the platform's app. With no matching entry no request is sent.
    const QList<Social> socials = m_userAccount->socials();
    const auto found = std::find_if(socials.begin(), socials.end(),
                                    [&](const Social &s) { return s.platformName() == platformName; });
    if (found == socials.end())
        return;
    const QVariantMap parameters{{QStringLiteral("usid"), found->usId()},
                                 {QStringLiteral("platformname"), found->platformName()}};
    showHud();
    UserAccount::deleteSocialWithParameters(parameters, this, [this, platformName](const net::Error &error) {
        hideHud();
        if (error) {
            // The account still lists the platform, so the switch goes back to on.
            putBack(platformName, true);
            handleError(error);
            return;
        }
        successTipsWithText(QStringLiteral("取消绑定成功"));
        loadData();
    });
}

bool MyAccountViewController::reloadTheData(bool flag)
{
    // The page that reports has already changed the shared account, so drawing it again shows the
    // new state. A false flag means nothing was saved, and the rows stay.
    if (flag)
        createContent();
    return true;
}
