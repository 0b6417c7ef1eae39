/*
 * Lays out a form once, when its view loads: a band for each entry the subclass asks for, then a
 * button that runs the subclass's save handler. After a confirmed save that handler calls
 * finishSaved, which records the success, tells the opener and pops the page. The other two ways
 * out, the header's left item and the drag back, report the recorded flag instead. The entries are
 * kept in a list so that a tap on the view can close the keyboard.
 */
#include "MyAccountFormViewController.h"

#include "app/util/Function.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/RowStacker.h"
#include "app/widgets/Styles.h"
#include "app/widgets/ViewTapRecognizer.h"

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"

MyAccountFormViewController::MyAccountFormViewController(int inputLimit, QObject *parent)
    : RootViewController(parent), m_inputLimit(inputLimit)
{ }

MyAccountFormViewController::~MyAccountFormViewController() = default;

void MyAccountFormViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    setDelegate(this);
    const style::FormRow st;
    const qreal width = Function::getScreenWidth();
    const FormViews::ScrollingContent scrolling
        = FormViews::scrollingContent(width, Function::getScreenHeight(this), view());
    RowStacker rows(scrolling.content, width, st.inset);
    rows.skip(st.margin);
    rows.hairline(st.lineColor);
    // A virtual call, made here and not in the constructor so that the subclass's version runs.
    // Whatever that version reads has to be set before the view loads.
    addFields(rows, scrolling.content);
    rows.skip(st.margin);
    const style::ActionButton button;
    ui::Button *save = FormViews::actionButton(QStringLiteral("保存"), rows.next(button.height), scrolling.content);
    save->onTouchUpInside([this] { handleSaveButtonClickEvent(); });
    rows.skip(st.margin);
    rows.finish(scrolling.scrollView);
    new ViewTapRecognizer(view(), false, [this] { viewTapped(); });
}

ui::TextField *MyAccountFormViewController::addField(RowStacker &rows, ui::View *content, const QString &placeholder)
{
    const style::FormRow st;
    FormViews::rowBackground(rows.nextWide(st.height), content)->lower(); // behind the hairlines
    // Steps back over the band just taken, so the entry lands on its own background.
    rows.skip(-st.height);
    ui::TextField *field = FormViews::rowField(placeholder, 0, rows.next(st.height), content);
    field->setTextAlignment(ui::TextAlignment::Left);
    field->setTextColor(Function::getColorForTitle1());
    field->setDelegate(this);
    rows.hairline(st.lineColor);
    m_fields << field;
    return field;
}

bool MyAccountFormViewController::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField *,
                                                                                          const ui::Range &range,
                                                                                          const QString &string)
{
    // The start of the edit decides: with a limit of 25, typing at position 24 passes and at 25 is
    // refused. A deletion has an empty replacement and passes at any position, so a full entry can
    // be shortened.
    return range.location < m_inputLimit || string.isEmpty();
}

bool MyAccountFormViewController::textFieldShouldReturn(ui::TextField *textField)
{
    if (textField)
        textField->resignFirstResponder();
    return true;
}

void MyAccountFormViewController::viewTapped()
{
    for (const QPointer<ui::TextField> &field : m_fields) {
        if (field)
            field->resignFirstResponder();
    }
}

void MyAccountFormViewController::finishSaved()
{
    m_backRefresh = true;
    if (ReloadTheDataDelegate *opener = delegateReload())
        opener->reloadTheData(true);
    if (ui::NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

bool MyAccountFormViewController::handleLeftItemClickEvent(QObject *)
{
    if (ReloadTheDataDelegate *opener = delegateReload())
        opener->reloadTheData(m_backRefresh);
    if (ui::NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
    return true;
}

void MyAccountFormViewController::viewWillDisappear(bool animated)
{
    RootViewController::viewWillDisappear(animated);
    // A drag back does not pass through handleLeftItemClickEvent, so the opener hears of it here.
    // The test keeps the other ways out, which have already reported, from reporting twice.
    if (isLeavingByDragBack()) {
        if (ReloadTheDataDelegate *opener = delegateReload())
            opener->reloadTheData(m_backRefresh);
    }
}
