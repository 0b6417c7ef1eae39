/*
 * Works out how much energy a typed weight loss takes and shows it in a card below the button.
 * viewDidLoad lays out the field, the button and a hidden card; the button's handler reads the
 * field, fills the card and reveals it. The views are held by weak pointers that turn null when a
 * view is destroyed, so they are checked before use.
 */
#include "diary/KgToCalViewController.h"

#include "diary/DiaryViews.h"

#include "app/util/Function.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/RowStacker.h"
#include "app/widgets/ViewTapRecognizer.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextLimit.h"
#include "platform/ui/TextMetrics.h"

namespace {

// Serves both as the field's hint and as the alert when nothing was typed.
const QString kPlaceholder = QStringLiteral("请输入想减掉的体重（单位:公斤）");
constexpr qreal kMarginTop = 10;
constexpr qreal kPaddingLeft = 10;
constexpr qreal kRowHeight = 44;
constexpr qreal kCardHeight = 150;

QString kgText(const QString &typed)
{
    return Function::stringWithFormat("%.1f", double(typed.toFloat()));
}

QString kcalText(const QString &typed)
{
    // Single precision, as the figures are shown: 12.34 kg is 95018 kcal.
    const float kcal = typed.toFloat() * KgToCalViewController::kKcalPerKg;
    return Function::stringWithFormat("%.0f", double(kcal));
}

} // namespace

KgToCalViewController::KgToCalViewController(QObject *parent) : RootViewController(parent) { }

KgToCalViewController::~KgToCalViewController()
{
    // The field must not keep calling a delegate that is gone, should it outlive this controller.
    // The pointer is already null if the field went first.
    if (m_weight)
        m_weight->setDelegate(nullptr);
}

QString KgToCalViewController::resultText(const QString &typed)
{
    // Both texts go in with a single arg call, which replaces the two markers in one pass.
    return QStringLiteral("减掉%1公斤体重\n约需要消耗%2大卡的热量。").arg(kgText(typed), kcalText(typed));
}

void KgToCalViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    view()->setBackgroundColor(Function::getColorForRootBg());
    const qreal width = Function::getScreenWidth();
    FormViews::ScrollingContent root = FormViews::scrollingContent(width, Function::getScreenHeight(this), view());
    // Hairlines count in the running height, as every row does.
    RowStacker rows(root.content, width, kPaddingLeft, kMarginTop);
    rows.hairline(Function::getColorForLine());
    auto *row = new ui::View(rows.nextWide(kRowHeight), root.content);
    row->setBackgroundColor(Qt::white);
    auto *field = new ui::TextField(QRectF(kPaddingLeft, 0, width - 2 * kPaddingLeft, kRowHeight), row);
    field->setPlaceholder(kPlaceholder);
    field->setTextColor(Function::getColorForTitle1());
    field->setFont(ui::Font::systemFontOfSize(14));
    field->setBackgroundColor(Qt::transparent);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    field->setKeyboardType(ui::KeyboardType::DecimalPad);
    field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    field->setDelegate(this);
    m_weight = field;
    rows.hairline(Function::getColorForLine());
    rows.skip(10);

    ui::Button *button = FormViews::actionButton(QStringLiteral("计算"), rows.next(kRowHeight), root.content);
    button->onTouchUpInside([this] { handleSaveButtonClickEvent(); });
    rows.skip(25);

    // The height of 150 only holds the card's place in the layout; the handler replaces it with
    // one that fits the text.
    auto *card = new ui::View(rows.next(kCardHeight), root.content);
    card->setBackgroundColor(Qt::white);
    card->setCornerRadius(4);
    card->setClipsToBounds(true);
    card->setBorderWidth(ui::View::hairline());
    card->setBorderColor(Function::getColorForLine());
    card->setHidden(true);
    m_resultView = card;
    rows.skip(10);
    rows.finish(root.scrollView);
    // A tap anywhere puts the keyboard away; other touches still go through.
    // The recognizer belongs to the view it watches.
    new ViewTapRecognizer(view(), false, [this] {
        if (m_weight)
            m_weight->resignFirstResponder();
    });
}

// Old labels are removed before new ones are added, otherwise results would pile up in the card.
// Only direct children are collected, because deleting a child also deletes whatever is nested in
// it.
void KgToCalViewController::handleSaveButtonClickEvent()
{
    const QString typed = m_weight ? m_weight->text() : QString();
    if (typed.isEmpty()) {
        Function::alert(kPlaceholder);
        return;
    }
    ui::View *card = m_resultView;
    if (!card)
        return;
    // A second result replaces the first.
    for (QWidget *child : card->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete child;

    const QString kg = kgText(typed);
    const QString kcal = kcalText(typed);
    const QColor accent = Function::getColorForTitle1();
    const qreal width = card->frame().width();
    auto *label = new ui::Label(QRectF(10, 15, width - 20, 0));
    label->setNumberOfLines(0);
    label->setLineBreakMode(ui::LineBreakMode::WordWrap);
    label->setFont(ui::Font::systemFontOfSize(18));
    label->setTextColor(Function::getColorForTitle2());
    label->setBackgroundColor(Qt::transparent);
    // The ranges count characters of resultText and must follow any change to its wording. The
    // weight starts after the 2 characters "减掉"; between it and the energy stand 10 more, line
    // break included, hence the 12. For 12.34 the weight "12.3" covers 2 to 5 and "95018" starts
    // at 4 + 12 = 16.
    label->setAttributedText(resultText(typed),
                             {ui::TextAttribute::colored(2, int(kg.size()), accent),
                              ui::TextAttribute::withFont(int(kg.size()) + 12, int(kcal.size()),
                                                          ui::Font::boldSystemFontOfSize(22), accent)});
    // The label was created with no height, so the wrapped text is measured at the label's width
    // before its frame is set.
    const qreal height = label->sizeThatFits(QSizeF(width - 20, 0)).height();
    label->setFrame(QRectF(10, 15, width - 20, height));
    card->addSubview(label);
    m_resultLabel = label;

    // The card takes the text height plus 65: 15 above the text, 15 below it and 35 for the note.
    // With a text 50 high the card is 115, the text ends at 65 and the note fills 80 to 115.
    const QRectF frame = card->frame();
    card->setFrame(QRectF(frame.x(), frame.y(), frame.width(), height + 65));
    ui::Label *note = diaryview::label(QRectF(10, height + 65 - 35, width, 35), 12, Function::getColorForMemo3(),
                                       ui::TextAlignment::Left, nullptr);
    note->setText(QStringLiteral("每消耗7700大卡的热量约等于减掉1公斤体重"));
    card->addSubview(note);
    card->setHidden(false);
}

bool KgToCalViewController::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField *textField,
                                                                                    const ui::Range &range,
                                                                                    const QString &string)
{
    return ui::TextLimit::shouldChange(textField, range, string, kMaxLength);
}

// Return only puts the keyboard away; the calculation waits for the button.
bool KgToCalViewController::textFieldShouldReturn(ui::TextField *textField)
{
    textField->resignFirstResponder();
    return true;
}
