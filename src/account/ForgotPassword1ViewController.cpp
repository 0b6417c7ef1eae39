#include "ForgotPassword1ViewController.h"

#include "AccountForm.h"
#include "ForgotPassword2ViewController.h"
#include "ViewTapRecognizer.h"

#include "app/ApiRequest.h"
#include "app/Function.h"
#include "app/Json.h"

#include "platform/net/Error.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"

ForgotPassword1ViewController::ForgotPassword1ViewController(QObject *parent) : RootViewController(parent) {}

ForgotPassword1ViewController::~ForgotPassword1ViewController() = default;

void ForgotPassword1ViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();

    const qreal width = Function::getScreenWidth();
    const qreal contentHeight = Function::getScreenHeight(this);
    const qreal line = ui::View::hairline();

    auto *scroll = new ui::ScrollView(QRectF(0, 0, width, contentHeight));
    scroll->setBackgroundColor(Qt::transparent);
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setAlwaysBounceVertical(true);
    view()->addSubview(scroll);
    m_rootScrollView = scroll;

    auto *root = new ui::View(QRectF(0, 0, width, contentHeight));
    scroll->addSubview(root);
    m_rootView = root;

    m_rootViewHeight = m_marginTop;
    AccountForm::hairline(QRectF(0, m_rootViewHeight, width, line), Function::getColorForLine(), root);
    m_rootViewHeight += line;

    auto *row = new ui::View(QRectF(0, m_rootViewHeight, width, m_rowHeight));
    row->setBackgroundColor(Qt::white);
    root->addSubview(row);
    const QRectF inner(m_paddingLeft, 0, width - 2 * m_paddingLeft, m_rowHeight);
    AccountForm::rowLabel(QStringLiteral("昵称："), inner, row);
    ui::TextField *username = AccountForm::rowField(QStringLiteral("请输入昵称"), kUsernameTag, inner, row);
    username->setKeyboardType(ui::KeyboardType::Default);
    username->setDelegate(this);
    m_username = username;
    m_rootViewHeight += m_rowHeight;

    AccountForm::hairline(QRectF(0, m_rootViewHeight, width, line), Function::getColorForLine(), root);
    m_rootViewHeight += line;

    ui::Button *forgot = AccountForm::rightLinkButton(
        QStringLiteral("忘记昵称?"), QRectF(width - 100 - m_paddingLeft, m_rootViewHeight, 100, m_rowHeight), root);
    forgot->onTouchUpInside([this] { handleForgotUsernameButtonClickEvent(); });
    m_forgotUsernameButton = forgot;
    m_rootViewHeight += m_rowHeight;

    root->setFrame(QRectF(0, 0, width, m_rootViewHeight));
    scroll->setContentSize(QSizeF(width, m_rootViewHeight));

    // Pinned to the bottom, outside the scrolling content.
    ui::Button *next = AccountForm::actionButton(
        QStringLiteral("下一步"), QRectF(m_paddingLeft, contentHeight - m_rowHeight - 10, width - 2 * m_paddingLeft, m_rowHeight),
        view());
    next->onTouchUpInside([this] { handleButtonClickEvent(); });
    m_nextButton = next;

    new ViewTapRecognizer(view(), true, [this] { viewTapped(); });
}

void ForgotPassword1ViewController::viewTapped()
{
    hideKeyboard();
}

void ForgotPassword1ViewController::hideKeyboard()
{
    if (m_username)
        m_username->resignFirstResponder();
}

bool ForgotPassword1ViewController::textFieldShouldReturn(ui::TextField *textField)
{
    if (textField)
        textField->resignFirstResponder();
    return true;
}

bool ForgotPassword1ViewController::textFieldShouldChangeCharactersInRangeReplacementString(
    ui::TextField *textField, const ui::Range &range, const QString &string)
{
    if (textField && textField->tag() == kUsernameTag && range.location >= kUsernameLimit)
        return string.isEmpty();
    return true;
}

void ForgotPassword1ViewController::handleButtonClickEvent()
{
    const QString username = m_username ? m_username->text() : QString();
    if (username.isEmpty()) {
        Function::alert(QStringLiteral("昵称不能为空。"));
        return;
    }

    QVariantMap parameters;
    parameters.insert(QStringLiteral("username"), username);
    showHud();
    ApiRequest::send(ApiRequest::Method::Get, kPath, parameters, this,
                     [this](const QJsonValue &content, const net::Error &error) {
                         hideHud();
                         if (error) {
                             handleError(error);
                             return;
                         }
                         // JSON null and the empty text both mean no address.
                         const QString email = Json::stringValue(Json::toObject(content), QStringLiteral("Email"));
                         if (email.isEmpty()) {
                             Function::alert(QStringLiteral("你未绑定邮箱，无法找回密码。"));
                             return;
                         }
                         pushStep2(email);
                     });
}

void ForgotPassword1ViewController::handleForgotUsernameButtonClickEvent()
{
    pushStep2(QString());
}

void ForgotPassword1ViewController::pushStep2(const QString &registerEmail)
{
    ui::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *step2 = new ForgotPassword2ViewController;
    step2->setTitle(title());
    step2->setRegisterEmail(registerEmail);
    step2->setHidesBottomBarWhenPushed(true);
    navigation->pushViewControllerAnimated(step2, true);
}
