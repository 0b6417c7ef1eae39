#include "ForgotPassword2ViewController.h"

#include "AccountForm.h"
#include "ViewTapRecognizer.h"

#include "app/ApiRequest.h"
#include "app/Function.h"
#include "app/Json.h"

#include "platform/net/Error.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"

ForgotPassword2ViewController::ForgotPassword2ViewController(QObject *parent) : RootViewController(parent) {}

ForgotPassword2ViewController::~ForgotPassword2ViewController() = default;

QString ForgotPassword2ViewController::maskedEmail(const QString &email)
{
    // Whole characters, so a character outside the basic plane is never
    // cut in half.
    const QList<uint> characters = email.toUcs4();
    const qsizetype at = characters.indexOf(uint('@'));
    const qsizetype local = at < 0 ? characters.size() : at;
    if (local < 2)
        return email;
    const qsizetype kept = local >= 6 ? 2 : 1;
    QList<uint> masked = characters;
    for (qsizetype i = kept; i < local - kept; ++i)
        masked[i] = uint('*');
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(masked.constData()), masked.size());
}

void ForgotPassword2ViewController::viewDidLoad()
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
    AccountForm::rowLabel(QStringLiteral("邮箱："), inner, row);
    ui::TextField *email = AccountForm::rowField(QStringLiteral("请输入邮箱"), kEmailTag, inner, row);
    email->setKeyboardType(ui::KeyboardType::EmailAddress);
    email->setDelegate(this);
    m_email = email;
    m_rootViewHeight += m_rowHeight;

    AccountForm::hairline(QRectF(0, m_rootViewHeight, width, line), Function::getColorForLine(), root);
    m_rootViewHeight += line;

    if (!m_registerEmail.isEmpty()) {
        auto *hint = new ui::Label(QRectF(m_paddingLeft, m_rootViewHeight, width - 2 * m_paddingLeft, m_rowHeight));
        hint->setText(QStringLiteral("提示：%1").arg(maskedEmail(m_registerEmail)));
        hint->setTextAlignment(ui::TextAlignment::Right);
        hint->setFont(ui::Font::systemFontOfSize(14));
        hint->setTextColor(Function::getColorForTitle3());
        root->addSubview(hint);
        m_hintLabel = hint;
        m_rootViewHeight += m_rowHeight;
    }

    root->setFrame(QRectF(0, 0, width, m_rootViewHeight));
    scroll->setContentSize(QSizeF(width, m_rootViewHeight));

    ui::Button *next = AccountForm::actionButton(
        QStringLiteral("下一步"), QRectF(m_paddingLeft, contentHeight - m_rowHeight - 10, width - 2 * m_paddingLeft, m_rowHeight),
        view());
    next->onTouchUpInside([this] { handleButtonClickEvent(); });
    m_nextButton = next;

    new ViewTapRecognizer(view(), true, [this] { viewTapped(); });
}

void ForgotPassword2ViewController::viewTapped()
{
    hideKeyboard();
}

void ForgotPassword2ViewController::hideKeyboard()
{
    if (m_email)
        m_email->resignFirstResponder();
}

bool ForgotPassword2ViewController::textFieldShouldReturn(ui::TextField *textField)
{
    if (textField)
        textField->resignFirstResponder();
    return true;
}

bool ForgotPassword2ViewController::textFieldShouldChangeCharactersInRangeReplacementString(
    ui::TextField *textField, const ui::Range &range, const QString &string)
{
    if (textField && textField->tag() == kEmailTag && range.location >= kEmailLimit)
        return string.isEmpty();
    return true;
}

void ForgotPassword2ViewController::handleButtonClickEvent()
{
    const QString email = m_email ? m_email->text() : QString();
    if (email.isEmpty()) {
        Function::alert(QStringLiteral("邮箱不能为空。"));
        return;
    }

    QVariantMap parameters;
    parameters.insert(QStringLiteral("email"), email);
    showHud();
    ApiRequest::send(ApiRequest::Method::Get, kPath, parameters, this,
                     [this](const QJsonValue &content, const net::Error &error) {
                         hideHud();
                         if (error) {
                             handleError(error);
                             return;
                         }
                         auto *alert = new ui::AlertView(
                             QStringLiteral("提示"),
                             Json::stringValue(Json::toObject(content), QStringLiteral("SuccessMessage")), this,
                             QStringLiteral("返回登录"), {});
                         alert->setTag(kSuccessAlertTag);
                         alert->show();
                     });
}

void ForgotPassword2ViewController::alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex)
{
    RootViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    if (alertView && alertView->tag() == kSuccessAlertTag) {
        if (ui::NavigationController *navigation = navigationController())
            navigation->popViewControllerAnimated(true);
    }
}
