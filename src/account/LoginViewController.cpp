/*
 * Builds the login form once in viewDidLoad and turns its buttons into server requests. The
 * password button sends the two texts; a quick-login button first goes through the social service
 * and then sends the account's id and platform name. Both routes end in enterWithContent, apart
 * from a social account the server does not know, which is handed to the sign-up screen. The
 * keyboard code shares m_textFieldButtonToTop: starting an edit sets it, the keyboard's show reads
 * it and its hide clears it, so the edit has to begin before the keyboard is announced.
 */
#include "LoginViewController.h"

#include "AccountEntry.h"
#include "AddInfoViewController.h"
#include "ForgotPassword1ViewController.h"
#include "RegisterViewController.h"

#include "app/records/UserAccount.h"
#include "app/server/AppConfiguration.h"
#include "app/util/Function.h"
#include "app/util/Json.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/NavigationItemCustomItem.h"
#include "app/widgets/RowStacker.h"
#include "app/widgets/ViewTapRecognizer.h"

#include "platform/Guard.h"
#include "platform/net/Error.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "services/Services.h"
#include "services/SocialService.h"

#include <QJsonObject>
#include <QUrl>

namespace {

constexpr qreal kQuickLoginSpace = 20;
// Equals the button size plus the caption height (65 + 35), so the two fill the row exactly;
// change the three together.
constexpr qreal kQuickLoginRowHeight = 100;
constexpr qreal kQuickLoginButtonSize = 65;
constexpr qreal kQuickLoginCaptionHeight = 35;
constexpr qreal kHeaderLabelWidth = 80;
constexpr qreal kLoginButtonTop = 15;
constexpr qreal kForgotButtonWidth = 100;
constexpr int kKeyboardMoveMs = 300;

} // namespace

// ---- Quick-login table --------------------------------------------------------

const QList<LoginViewController::QuickLoginPlatform> &LoginViewController::quickLoginPlatforms()
{
    // Built on the first call and kept for the life of the program, so the colours are the ones
    // read at that moment. The order matters beyond display: a platform's index here is added to
    // the button tags.
    static const QList<QuickLoginPlatform> platforms = {
        {SocialService::kWechatSession,
         {QStringLiteral("weixin://")},
         Function::getColorForWechat(),
         QStringLiteral("icon_weixin"),
         QStringLiteral("微信登录"),
         &LoginViewController::weixinButtonClick},
        {SocialService::kQQ,
         {QStringLiteral("mqq://")},
         Function::getColorForQQ(),
         QStringLiteral("icon_qq"),
         QStringLiteral("QQ登录"),
         &LoginViewController::qqButtonClick},
        {SocialService::kSina,
         {QStringLiteral("weibo://"), QStringLiteral("sinaweibohd://")},
         Function::getColorForWeibo(),
         QStringLiteral("icon_weibo"),
         QStringLiteral("微博登录"),
         &LoginViewController::sinaButtonClick},
    };
    return platforms;
}

// Filters the table by asking the system whether a URL of each app can be opened; the table's
// order is kept.
QList<LoginViewController::QuickLoginPlatform> LoginViewController::presentQuickLoginPlatforms()
{
    const ui::Application *application = ui::Application::sharedApplication();
    QList<QuickLoginPlatform> present;
    for (const QuickLoginPlatform &platform : quickLoginPlatforms()) {
        for (const QString &scheme : platform.schemes) {
            if (application->canOpenURL(QUrl(scheme))) {
                present.append(platform);
                break;
            }
        }
    }
    return present;
}

// ---- Life cycle -----------------------------------------------------------------

LoginViewController::LoginViewController(QObject *parent) : RootViewController(parent)
{
    // Runs on construction, so the status bar is already asked for before the view is loaded.
    ui::Application::sharedApplication()->setStatusBarHidden(false, false);
}

LoginViewController::~LoginViewController() = default;

// A null m_delegateReloadObject has two meanings: the delegate was never a QObject, or it was one
// and has been destroyed. The flag tells them apart, and null is answered for the second. A
// delegate that is no QObject cannot be watched, so its owner must reset it here before destroying
// it.
ReloadTheDataDelegate *LoginViewController::delegateReload() const
{
    if (m_delegateReloadIsObject && !m_delegateReloadObject)
        return nullptr;
    return m_delegateReload;
}

void LoginViewController::setDelegateReload(ReloadTheDataDelegate *delegateReload)
{
    m_delegateReload = delegateReload;
    // A cross-cast from the interface to the object's QObject side; it gives null for a null
    // delegate or one that is no QObject. Pointer, watcher and flag must be set together, because
    // delegateReload() judges the first by the other two.
    QObject *object = dynamic_cast<QObject *>(delegateReload);
    m_delegateReloadObject = object;
    m_delegateReloadIsObject = object != nullptr;
}

void LoginViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();

    CustomBarItem *registerItem = NavigationItemCustomItem::setItemWithTitle(
        navigationItem(), QStringLiteral("注册帐号"), Qt::white, 14, CustomBarItem::ItemTypeRight);
    registerItem->setOffset(5);
    registerItem->addTarget(this, [this] { handleRightItemClickEvent(); });

    const qreal width = Function::getScreenWidth();
    const qreal contentHeight = Function::getScreenHeight(this);
    const style::FormRow row;

    const FormViews::ScrollingContent scrolling = FormViews::scrollingContent(width, contentHeight, view());
    ui::ScrollView *scroll = scrolling.scrollView;
    // Makes a drag reach scrollViewWillBeginDragging, which puts the keyboard away.
    scroll->setDelegate(this);
    m_rootScrollView = scroll;
    ui::View *root = scrolling.content;
    m_rootView = root;

    RowStacker rows(root, width, row.inset);
    const QList<QuickLoginPlatform> platforms = presentQuickLoginPlatforms();
    // With no app present both headers go too, and the form starts at the field box. The check
    // also keeps addQuickLoginRow from dividing the width by zero platforms.
    if (!platforms.isEmpty()) {
        addHeaderRow(rows, QStringLiteral("快速登录"));
        rows.skip(kQuickLoginSpace);
        addQuickLoginRow(rows, platforms);
        rows.skip(kQuickLoginSpace);
        addHeaderRow(rows, QStringLiteral("帐号登录"));
    }
    rows.skip(row.margin);
    addFieldBox(rows);

    rows.skip(kLoginButtonTop);
    const style::ActionButton button;
    ui::Button *login = FormViews::actionButton(QStringLiteral("登录"), rows.next(button.height), root);
    login->onTouchUpInside([this] { handleLoginButtonClickEvent(); });
    m_loginButton = login;

    QRectF forgotFrame = rows.next(row.height);
    // Moving the left edge of a QRectF leaves its right edge in place, so the link keeps the row's
    // right end and becomes 100 wide.
    forgotFrame.setLeft(forgotFrame.right() - kForgotButtonWidth);
    ui::Button *forgot = FormViews::rightLinkButton(QStringLiteral("忘记密码?"), forgotFrame, root);
    forgot->onTouchUpInside([this] { handleForgotPasswordButtonClickEvent(); });
    m_forgotPasswordButton = forgot;

    rows.skip(row.margin);
    rows.finish(scroll);
    // Taken after the closing margin has been skipped, so the height includes it.
    m_rootViewHeight = rows.y();

    new ViewTapRecognizer(view(), false, [this] { viewTapped(); });

    ui::Keyboard *keyboard = ui::Keyboard::instance();
    // Both connections have this screen as receiver, so Qt drops them when it is destroyed; until
    // then they stay active, whether or not one of its fields is being edited.
    connect(keyboard, &ui::Keyboard::keyboardWillShow, this, &LoginViewController::keyboardWillShow);
    connect(keyboard, &ui::Keyboard::keyboardWillHide, this, &LoginViewController::keyboardWillHide);
}

void LoginViewController::addFieldBox(RowStacker &rows)
{
    const style::FormRow row;
    const qreal line = ui::View::hairline();
    // Two rows and the line between them: with rows of 44 and a hairline of 0.5 the box is 88.5
    // high. Another row in the box needs its height added here.
    auto *box = new ui::View(rows.next(2 * row.height + line));
    box->setBackgroundColor(row.background);
    box->setBorderWidth(line);
    box->setBorderColor(row.lineColor);
    box->setCornerRadius(row.cornerRadius);
    rows.content()->addSubview(box);

    // A second stacker working in the box's own coordinates. The fields' frames are therefore
    // relative to the box, which is why textFieldDidBeginEditing adds the container's top.
    RowStacker boxRows(box, box->frame().width(), row.inset);
    const QRectF row1 = boxRows.next(row.height);
    FormViews::rowLabel(QStringLiteral("昵称："), row1, box);
    // The tag selects the length limit when the text is edited, and the delegate must be set for
    // that check to run at all.
    m_username = FormViews::rowField(QStringLiteral("请输入昵称"), kUsernameTag, row1, box);
    m_username->setDelegate(this);

    boxRows.hairline(Function::getColorForLine1());

    const QRectF row2 = boxRows.next(row.height);
    FormViews::rowLabel(QStringLiteral("密码："), row2, box);
    m_password = FormViews::rowField(QStringLiteral("请输入密码"), kPasswordTag, row2, box);
    m_password->setSecureTextEntry(true);
    m_password->setDelegate(this);
}

void LoginViewController::addHeaderRow(RowStacker &rows, const QString &text)
{
    const style::FormRow st;
    const qreal width = rows.width();
    const qreal line = ui::View::hairline();
    auto *row = new ui::View(rows.nextWide(st.height));
    rows.content()->addSubview(row);
    // Added before the label, so that the label lies on top and can cover its middle. On a width
    // of 320 the label spans 120 to 200 and the line shows on both sides.
    FormViews::hairline(QRectF(st.inset, (st.height - line) / 2, width - 2 * st.inset, line), st.lineColor, row);
    // The label's background hides the line behind the text.
    auto *label = new ui::Label(QRectF((width - kHeaderLabelWidth) / 2, 0, kHeaderLabelWidth, st.height));
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(st.fontSize));
    label->setTextColor(Function::getColorForTitle3());
    label->setBackgroundColor(Function::getColorForRootBg());
    label->setTextAlignment(ui::TextAlignment::Center);
    row->addSubview(label);
}

void LoginViewController::addQuickLoginRow(RowStacker &rows, const QList<QuickLoginPlatform> &platforms)
{
    // The width is shared equally among the platforms present, and each button is centred in its
    // cell. Two platforms on a width of 320 give cells of 160 and buttons at x = 47.5 and 207.5.
    const qreal cellWidth = rows.width() / platforms.size();
    auto *row = new ui::View(rows.nextWide(kQuickLoginRowHeight));
    rows.content()->addSubview(row);

    const QList<QuickLoginPlatform> &table = quickLoginPlatforms();
    for (int i = 0; i < platforms.size(); ++i) {
        const QuickLoginPlatform &platform = platforms.at(i);
        // Looks up the platform's index in the full table, not in the filtered list, so a tag
        // means the same platform whatever is installed. If QQ is the sole app present, its
        // buttons still get tags 1001 and 1101.
        int place = 0;
        while (place < table.size() && table.at(place).platformName != platform.platformName)
            ++place;
        const qreal x = i * cellWidth + (cellWidth - kQuickLoginButtonSize) / 2;
        // Copied so that the handlers hold the member pointer itself; the list behind `platform`
        // belongs to viewDidLoad and is gone by the time a button is tapped.
        const auto action = platform.action;

        auto *button = new ui::Button(QRectF(x, 0, kQuickLoginButtonSize, kQuickLoginButtonSize));
        button->setTag(kQuickLoginButtonTag + place);
        button->setBackgroundColor(platform.color);
        // Half the side length turns the square into a circle.
        button->setCornerRadius(kQuickLoginButtonSize / 2);
        button->setImageForState(ui::Image::named(platform.iconName));
        button->onTouchUpInside([this, action] { (this->*action)(); });
        row->addSubview(button);

        auto *caption
            = new ui::Button(QRectF(x, kQuickLoginButtonSize, kQuickLoginButtonSize, kQuickLoginCaptionHeight));
        caption->setTag(kQuickLoginCaptionTag + place);
        caption->setTitleForState(platform.caption);
        caption->setTitleColorForState(Function::getColorForContent3());
        caption->setTitleFont(ui::Font::systemFontOfSize(12));
        caption->onTouchUpInside([this, action] { (this->*action)(); });
        row->addSubview(caption);
    }
}

// ---- Password login -------------------------------------------------------------

void LoginViewController::handleLoginButtonClickEvent()
{
    // Nothing is checked here: the server's answer decides, empty or not.
    QVariantMap parameters;
    // Removes each ordinary space, inner ones included: "a b " is sent as "ab". Other blanks, such
    // as the full-width space, stay. The password below is sent exactly as typed.
    parameters.insert(QStringLiteral("username"), m_username ? m_username->text().remove(QChar(u' ')) : QString());
    parameters.insert(QStringLiteral("password"), m_password ? m_password->text() : QString());

    request(&UserAccount::loginWithParameters, parameters,
            [this](const QJsonObject &content) { enterWithContent(content); });
}

void LoginViewController::enterWithContent(const QJsonObject &content)
{
    // Stays empty unless m_back is set, and is passed on that way. The choice is made when the
    // server's answer arrives, so setBack counts up to then.
    AccountEntry::EnterBlock enter;
    if (m_back) {
        enter = platform::guard(this, [this] {
            // The delegate is asked for when the block runs, not when it is made, so a QObject
            // opener destroyed in between is skipped and the pop still happens. The opener is told
            // before this screen pops.
            if (ReloadTheDataDelegate *opener = delegateReload())
                opener->reloadTheData(true);
            if (ui::NavigationController *navigation = navigationController())
                navigation->popViewControllerAnimated(true);
        });
    }
    AccountEntry::enterWithLoginContent(this, content, std::move(enter));
}

// ---- Social login ---------------------------------------------------------------

void LoginViewController::weixinButtonClick()
{
    loginWithPlatform(SocialService::kWechatSession);
}

void LoginViewController::qqButtonClick()
{
    loginWithPlatform(SocialService::kQQ);
}

void LoginViewController::sinaButtonClick()
{
    loginWithPlatform(SocialService::kSina);
}

// Starts the service's login and, on success, reads the confirmed account back from the service by
// the same platform name. The name is captured by value because the answer may come after this
// method has returned.
void LoginViewController::loginWithPlatform(const QString &platformName)
{
    auto answered = [this, platformName](int responseCode) {
        // Cancelled or failed: the service has said what it had to say.
        if (responseCode != SocialService::kResponseSuccess)
            return;
        SocialService *social = Services::social();
        // Done for Weibo alone, and before the account is looked up, so it depends on the login's
        // success and not on the lookup.
        if (platformName == SocialService::kSina)
            social->followSinaAccount(AppConfiguration::weiboFollowAccount());
        const std::optional<SocialAccount> account = social->account(platformName);
        if (!account)
            return;
        checkLoginOrRegister(*account);
    };
    Services::social()->login(platformName, this, platform::guard(this, answered));
}

// Uses the same server call as the password login, but with "usid" and "platformname" in place of
// the name and password.
void LoginViewController::checkLoginOrRegister(const SocialAccount &account)
{
    QVariantMap parameters;
    parameters.insert(QStringLiteral("usid"), account.usid);
    parameters.insert(QStringLiteral("platformname"), account.platformName);

    // The account is copied into the callback: the caller's object is a local of its own callback
    // and does not last until the answer.
    request(&UserAccount::loginWithParameters, parameters, [this, account](const QJsonObject &content) {
        if (Json::boolValue(content, QStringLiteral("IsExist"))) {
            enterWithContent(content);
            return;
        }
        // Nobody has this account yet: the social sign-up registers it and
        // enters the app itself.
        auto *addInfo = new AddInfoViewController;
        // Set before the push, so the screen has the account by the time it is shown.
        addInfo->setSnsAccount(account);
        pushScreen(addInfo, QStringLiteral("完善信息"));
    });
}

// ---- Other screens --------------------------------------------------------------

void LoginViewController::handleRightItemClickEvent()
{
    pushScreen(new RegisterViewController, QStringLiteral("注册"));
}

void LoginViewController::handleForgotPasswordButtonClickEvent()
{
    pushScreen(new ForgotPassword1ViewController, QStringLiteral("找回密码"));
}

// ---- Fields and keyboard --------------------------------------------------------

bool LoginViewController::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField *textField,
                                                                                  const ui::Range &range,
                                                                                  const QString &string)
{
    if (!textField)
        return true;
    // Judged by where the edit starts, not by the resulting length. In the nickname, an insertion
    // at location 20 is accepted and one at 21 is refused. An empty replacement is a deletion and
    // must pass, or a full field could not be shortened.
    if ((textField->tag() == kUsernameTag && range.location >= kUsernameLimit)
        || (textField->tag() == kPasswordTag && range.location >= kPasswordLimit))
        return string.isEmpty();
    return true;
}

bool LoginViewController::textFieldShouldReturn(ui::TextField *textField)
{
    if (textField)
        textField->resignFirstResponder();
    return true;
}

void LoginViewController::textFieldDidBeginEditing(ui::TextField *textField)
{
    if (!textField)
        return;
    const ui::View *container = textField->superview();
    const qreal containerTop = container ? container->frame().y() : 0;
    // The field's bottom edge in the content's coordinates. A box at 150 holding a field at 44.5
    // with height 44 gives 238.5. One level of superview is enough because the box sits directly
    // in the content.
    m_textFieldButtonToTop = containerTop + textField->frame().y() + textField->frame().height();
}

// Asks both fields, so the caller need not know which one is being edited; taps and drags both
// come here.
void LoginViewController::viewTapped()
{
    if (m_username)
        m_username->resignFirstResponder();
    if (m_password)
        m_password->resignFirstResponder();
}

void LoginViewController::scrollViewWillBeginDragging(ui::ScrollView *)
{
    viewTapped();
}

void LoginViewController::keyboardWillShow(const ui::KeyboardInfo &info)
{
    if (!m_rootScrollView)
        return;
    const qreal keyboardHeight = info.frameEnd.height();
    const qreal width = Function::getScreenWidth();
    const qreal contentHeight = Function::getScreenHeight(this);
    // Lift the content just enough that the field's bottom edge rests on
    // the keyboard's top.
    if (contentHeight < keyboardHeight + m_textFieldButtonToTop) {
        const qreal lift = keyboardHeight + m_textFieldButtonToTop - contentHeight;
        ui::Animation::animate(m_rootScrollView, "frame", QRectF(0, -lift, width, contentHeight), kKeyboardMoveMs);
    }
}

void LoginViewController::keyboardWillHide(const ui::KeyboardInfo &)
{
    // Cleared even when the scroll view is gone, so a later keyboard does not lift the form for a
    // field edited earlier.
    m_textFieldButtonToTop = 0;
    if (!m_rootScrollView)
        return;
    ui::Animation::animate(m_rootScrollView, "frame",
                           QRectF(0, 0, Function::getScreenWidth(), Function::getScreenHeight(this)), kKeyboardMoveMs);
}
