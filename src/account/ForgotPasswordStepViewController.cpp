/*
 * Builds a form with one entry from the description a subclass passes to the constructor, and runs
 * that form's request. viewDidLoad stacks the rows from top to bottom and lets the subclass add
 * its own through addRowsBelowEntry. The button leads to handleButtonClickEvent, which checks the
 * text, sends it under the described parameter name and hands the answer to requestSucceeded.
 */
#include "ForgotPasswordStepViewController.h"

#include "app/server/ApiRequest.h"
#include "app/util/Function.h"
#include "app/util/Json.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/RowStacker.h"
#include "app/widgets/ViewTapRecognizer.h"
#include "app/records/UserAccount.h"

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
    const style::FormRow st;

    const FormViews::ScrollingContent scrolling = FormViews::scrollingContent(width, contentHeight, view());
    m_rootScrollView = scrolling.scrollView;
    ui::View *root = scrolling.content;
    m_rootView = root;

    RowStacker rows(root, width, st.inset, st.margin);
    rows.hairline(st.lineColor);
    ui::View *row = FormViews::rowBackground(rows.nextWide(st.height), root);
    // Given in the row's own coordinates, hence the top of 0, and shared by label and field. With
    // an inset of 10 on a 320-wide screen it runs from 10 to 310.
    const QRectF inner(st.inset, 0, width - 2 * st.inset, st.height);
    FormViews::rowLabel(m_entryDescription.label, inner, row);
    ui::TextField *entry = FormViews::rowField(m_entryDescription.placeholder, m_entryDescription.tag, inner, row);
    entry->setKeyboardType(m_entryDescription.keyboardType);
    entry->setDelegate(this);
    m_entry = entry;
    rows.hairline(st.lineColor);

    // Called while the view loads and not from the constructor, where a virtual call would not
    // reach the subclass. It has to precede finish(), so that the added rows are part of the
    // finished stack.
    addRowsBelowEntry(rows);
    rows.finish(m_rootScrollView);

    ui::Button *next = FormViews::bottomButton(QStringLiteral("下一步"), width, contentHeight, view());
    next->onTouchUpInside([this] { handleButtonClickEvent(); });
    m_nextButton = next;

    new ViewTapRecognizer(view(), true, [this] { viewTapped(); });
}

void ForgotPasswordStepViewController::addRowsBelowEntry(RowStacker &) { }

void ForgotPasswordStepViewController::viewTapped()
{
    hideKeyboard();
}

void ForgotPasswordStepViewController::hideKeyboard()
{
    // m_entry is null until viewDidLoad has run.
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
    // What counts is where the edit starts. With a limit of 21, an edit at position 20 passes,
    // while one at 21 passes only if its replacement is empty, which lets the user still delete
    // there.
    if (textField && textField->tag() == m_entryDescription.tag && range.location >= m_entryDescription.limit)
        return string.isEmpty();
    return true;
}

void ForgotPasswordStepViewController::handleButtonClickEvent()
{
    // A missing field is treated like an empty one and ends in the same alert.
    const QString text = m_entry ? m_entry->text() : QString();
    if (text.isEmpty()) {
        Function::alert(m_entryDescription.emptyMessage);
        return;
    }

    QVariantMap parameters;
    // The key tells the server which kind of entry this is: "username" from step 1, "email" from
    // step 2. Both go to the same UserAccount method.
    parameters.insert(m_entryDescription.parameter, text);
    request(&UserAccount::findPasswordWithParameters, parameters,
            [this](const QJsonObject &content) { requestSucceeded(content); });
}
