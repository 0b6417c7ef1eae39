#include "ForgotPasswordStepViewController.h"

#include "AccountForm.h"
#include "ViewTapRecognizer.h"

#include "app/records/UserAccount.h"
#include "app/util/Function.h"

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

#include <QJsonObject>

ForgotPasswordStepViewController::ForgotPasswordStepViewController(Entry entry, QObject *parent)
    : RootViewController(parent), m_entryDescription(std::move(entry))
{ }

ForgotPasswordStepViewController::~ForgotPasswordStepViewController() = default;

ui::ScrollView *ForgotPasswordStepViewController::rootScrollView() const
{
    return m_rootScrollView.data();
}

ui::Button *ForgotPasswordStepViewController::nextButton() const
{
    return m_nextButton.data();
}

void ForgotPasswordStepViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();

    const qreal width = Function::getScreenWidth();
    const qreal contentHeight = Function::getScreenHeight(this);
    const qreal line = ui::View::hairline();

    const AccountForm::ScrollingContent scrolling = AccountForm::scrollingContent(width, contentHeight, view());
    m_rootScrollView = scrolling.scrollView;
    ui::View *root = scrolling.content;
    m_rootView = root;

    m_rootViewHeight = m_marginTop;
    AccountForm::hairline(QRectF(0, m_rootViewHeight, width, line), Function::getColorForLine(), root);
    m_rootViewHeight += line;

    auto *row = new ui::View(QRectF(0, m_rootViewHeight, width, m_rowHeight));
    row->setBackgroundColor(Qt::white);
    root->addSubview(row);
    const QRectF inner(m_paddingLeft, 0, width - 2 * m_paddingLeft, m_rowHeight);
    AccountForm::rowLabel(m_entryDescription.label, inner, row);
    ui::TextField *entry = AccountForm::rowField(m_entryDescription.placeholder, m_entryDescription.tag, inner, row);
    entry->setKeyboardType(m_entryDescription.keyboardType);
    entry->setDelegate(this);
    m_entry = entry;
    m_rootViewHeight += m_rowHeight;

    AccountForm::hairline(QRectF(0, m_rootViewHeight, width, line), Function::getColorForLine(), root);
    m_rootViewHeight += line;

    addRowsBelowEntry(width);

    root->setFrame(QRectF(0, 0, width, m_rootViewHeight));
    m_rootScrollView->setContentSize(QSizeF(width, m_rootViewHeight));

    ui::Button *next = AccountForm::actionButton(
        QStringLiteral("下一步"),
        QRectF(m_paddingLeft, contentHeight - m_rowHeight - 10, width - 2 * m_paddingLeft, m_rowHeight), view());
    next->onTouchUpInside([this] { handleButtonClickEvent(); });
    m_nextButton = next;

    new ViewTapRecognizer(view(), true, [this] { viewTapped(); });
}

void ForgotPasswordStepViewController::addRowsBelowEntry(qreal) { }

void ForgotPasswordStepViewController::viewTapped()
{
    hideKeyboard();
}

void ForgotPasswordStepViewController::hideKeyboard()
{
    if (m_entry)
        m_entry->resignFirstResponder();
}

bool ForgotPasswordStepViewController::textFieldShouldReturn(ui::TextField *textField)
{
    if (textField)
        textField->resignFirstResponder();
    return true;
}

bool ForgotPasswordStepViewController::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField *textField,
                                                                                               const ui::Range &range,
                                                                                               const QString &string)
{
    if (textField && textField->tag() == m_entryDescription.tag && range.location >= m_entryDescription.limit)
        return string.isEmpty();
    return true;
}

void ForgotPasswordStepViewController::handleButtonClickEvent()
{
    const QString text = m_entry ? m_entry->text() : QString();
    if (text.isEmpty()) {
        Function::alert(m_entryDescription.emptyMessage);
        return;
    }

    QVariantMap parameters;
    parameters.insert(m_entryDescription.parameter, text);
    request(&UserAccount::findPasswordWithParameters, parameters,
            [this](const QJsonObject &content) { requestSucceeded(content); });
}
