/*
 * Lets a user write a post with photos and sends it. m_picArray is the one source for the photo
 * grid: adding or removing a photo changes the array first and then rebuilds the whole grid from
 * it. The friend and topic pickers get the same shared lists that this screen holds, and
 * viewWillAppear moves whatever those lists contain into the text. The button bar follows the
 * keyboard through the show and hide signals. A send is guarded by m_theRequestIsBeingSubmitted,
 * which handleRightItemClickEvent sets and sendFinished clears whatever the result.
 */
#include "circles/QuanziPubViewController.h"

#include "circles/AtListViewController.h"
#include "circles/QuanziCompose.h"
#include "circles/QuanziComposerParts.h"
#include "circles/TopicListViewController.h"

#include "app/store/SaveData.h"
#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/sys/Device.h"

#include "services/PhotoPicker.h"

namespace {

// The text view starts at y 10, so it ends at 160, and the grid at kPicViewY (170) follows with a
// gap of 10. Change this height and kPicViewY together.
constexpr qreal kTextViewHeight = 150;
constexpr int kKeyboardMs = 300;
// Used for the tile positions and for the grid height, which must agree. Five tiles reach x = 10 +
// 4 * 60 + 55 = 305, whatever the screen width.
constexpr int kPhotosPerRow = 5;
const QString kTooShort = QStringLiteral("内容不能少于2个字哦。");
const QString kTooMany = QStringLiteral("目前最多只能发9张图片哦");

ui::View *addLine(ui::View *parent, qreal y, qreal width)
{
    auto *line = new ui::View(QRectF(0, y, width, ui::View::hairline()), parent);
    line->setBackgroundColor(Function::getColorForLine());
    return line;
}

// Slots run from 0, left to right and then down, in steps of 60 (side plus margin). Slot 7 is
// column 2 of row 1, so its corner is at x = 10 + 120 = 130, y = 60.
QRectF slotFrame(int slot)
{
    const qreal step = QuanziPubViewController::kPhotoSide + QuanziPubViewController::kPhotoMargin;
    return QRectF(10 + step * (slot % kPhotosPerRow), step * (slot / kPhotosPerRow),
                  QuanziPubViewController::kPhotoSide, QuanziPubViewController::kPhotoSide);
}

} // namespace

QuanziPubViewController::QuanziPubViewController(QObject *parent) : RootViewController(parent) { }

QuanziPubViewController::~QuanziPubViewController() = default;

// Full rows count side plus margin, the last row only its side. No photos give one slot and 55;
// four photos and the add tile still fit one row; five photos need slot six, so 60 + 55 = 115.
qreal QuanziPubViewController::mjPhotoListviewHeight(int count)
{
    const int slotCount = count < QuanziCompose::kMaxPhotos ? count + 1 : count;
    return (kPhotoSide + kPhotoMargin) * ((slotCount - 1) / kPhotosPerRow) + kPhotoSide;
}

void QuanziPubViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    // Only a null text takes the default, so an opener can set an empty one to show no hint. It
    // has to be set before this point, since the label is measured and filled below.
    if (m_placeholderText.isNull())
        m_placeholderText = kDefaultPlaceholder;
    CustomBarItem *cancel = NavigationItemCustomItem::setItemWithTitle(navigationItem(), QStringLiteral("取消"),
                                                                       Qt::white, 14, CustomBarItem::ItemTypeLeft);
    cancel->setOffset(5);
    cancel->addTarget(this, [this] { handleLeftItemClickEvent(); });
    CustomBarItem *send = NavigationItemCustomItem::setItemWithTitle(navigationItem(), QStringLiteral("发送"),
                                                                     Qt::white, 14, CustomBarItem::ItemTypeRight);
    send->setOffset(5);
    send->addTarget(this, [this] { handleRightItemClickEvent(); });

    const qreal width = Function::getScreenWidth();
    const qreal height = Function::getScreenHeight(this);
    auto *container = new ui::View(QRectF(0, 0, width, height), view());
    container->setBackgroundColor(Qt::transparent);
    const qreal menuHeight = QuanziComposerParts::kMenuViewHeight;
    m_scrollView = new ui::ScrollView(QRectF(0, 0, width, height - menuHeight), container);
    m_scrollView->setBackgroundColor(Qt::transparent);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    // The content is exactly as large as the frame, so there is nothing to scroll. The bounce
    // still lets a drag begin, and that drag is what puts the keyboard away.
    m_scrollView->setAlwaysBounceVertical(true);
    m_scrollView->setContentSize(QSizeF(width, height - menuHeight));
    m_scrollView->setDelegate(this);
    addLine(m_scrollView, 10, width);

    m_content = new ui::TextView(QRectF(0, 10, width, kTextViewHeight), m_scrollView);
    m_content->setBackgroundColor(Qt::white);
    m_content->setFont(ui::Font::systemFontOfSize(16));
    m_content->setTextColor(Function::getColorForContent2());
    m_content->setTag(kContentTag);
    m_content->setDelegate(this);
    const ui::Font font = ui::Font::systemFontOfSize(16);
    const qreal hintWidth = width - 16;
    // The label is measured for its wrapped text, so a long hint from the opener shows in full. It
    // is a child of the text view and leaves 8 points free on both sides.
    m_placeholder = new ui::Label(
        QRectF(8, 7, hintWidth, Function::getTextHeight(m_placeholderText, font, hintWidth, 0)), m_content);
    m_placeholder->setFont(font);
    m_placeholder->setTextColor(Function::getColorForMemo2());
    m_placeholder->setNumberOfLines(0);
    m_placeholder->setBackgroundColor(Qt::transparent);
    // Taps on the hint must reach the text view beneath it.
    m_placeholder->setUserInteractionEnabled(false);
    m_placeholder->setText(m_placeholderText);
    // Lies just inside the lower edge of the text view, so it has to be added after it; otherwise
    // the white background would cover it.
    addLine(m_scrollView, 10 + kTextViewHeight - ui::View::hairline(), width);
    m_picView = new ui::View(m_scrollView);
    // The view has no frame until this call. Later rebuilds pass its current y back in, so the
    // position set here stays.
    buildInternalForPicView(kPicViewY);

    // The bar belongs to the container, not to the scroll view, so it keeps its place during a
    // drag and can move with the keyboard.
    m_menuView
        = QuanziComposerParts::makeMenuView(container, height - menuHeight, width, [this] { dismissKeyboard(); });
    QuanziComposerParts::addMenuButton(m_menuView, 15, QStringLiteral("luntan_fabu_tupian"),
                                       [this] { handleAddPhotoClickEvent(); });
    QuanziComposerParts::addMenuButton(m_menuView, 75, QStringLiteral("luntan_fabu_at"),
                                       [this] { handleAtButtonClickEvent(); });
    QuanziComposerParts::addMenuButton(m_menuView, 135, QStringLiteral("luntan_fabu_topic"),
                                       [this] { handleTopicButtonClickEvent(); });

    // Connect before the text view takes the focus, or the first keyboard would come up without
    // moving the bar.
    ui::Keyboard *keyboard = ui::Keyboard::instance();
    connect(keyboard, &ui::Keyboard::keyboardWillShow, this, &QuanziPubViewController::keyboardWillShow);
    connect(keyboard, &ui::Keyboard::keyboardWillHide, this, &QuanziPubViewController::keyboardWillHide);
    m_content->becomeFirstResponder();
}

void QuanziPubViewController::viewWillAppear(bool animated)
{
    RootViewController::viewWillAppear(animated);
    if (!m_content)
        return;
    // Runs on the first appearance too, so topics or names set by the opener go in as well as
    // those from a picker. The hint is cleared here directly, without relying on
    // textViewDidChange.
    if (QuanziComposerParts::insertPicked(m_content, m_topicList, QStringLiteral("%1 ")))
        m_placeholder->setText(QString());
    if (QuanziComposerParts::insertPicked(m_content, m_userList, QStringLiteral("@%1 ")))
        m_placeholder->setText(QString());
}

// ---- Photo grid -----------------------------------------------------------

void QuanziPubViewController::buildInternalForPicView(qreal y)
{
    // Rebuilds everything instead of patching single tiles: each photo button holds its index from
    // the time it was made, and a removal shifts the indexes behind it.
    m_picView->setFrame(QRectF(0, y, Function::getScreenWidth(), mjPhotoListviewHeight(int(m_picArray.size()))));
    m_picView->setBackgroundColor(Qt::transparent);
    // Only direct children are deleted; the bars of the plus sign go with their tile. deleteLater
    // keeps a button alive while its own tap handler may still be running.
    for (QWidget *child : m_picView->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->deleteLater();
    for (int i = 0; i < m_picArray.size(); ++i)
        addPhotoTile(i);
    if (m_picArray.size() < QuanziCompose::kMaxPhotos)
        addAddTile(int(m_picArray.size()));
}

void QuanziPubViewController::addPhotoTile(int index)
{
    auto *image = new ui::ImageView;
    m_picView->addSubview(image);
    image->setFrame(slotFrame(index));
    image->setImage(ui::Image(m_picArray.at(index)));
    image->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Aspect fill makes the photo larger than the square on one side; without clipping it would
    // run over its neighbours.
    image->setClipsToBounds(true);
    // Added after the image with the same frame, so it lies on top and takes the tap.
    auto *button = new ui::Button(slotFrame(index));
    m_picView->addSubview(button);
    button->setTag(index);
    button->onTouchUpInside([this, index] {
        // The answer to the alert arrives later and carries only a button index, so the photo it
        // concerns is remembered here.
        m_removeImageWithArrayIndex = index;
        auto *alert = new ui::AlertView(QStringLiteral("你要移除这张图片吗？"), QString(), this, QStringLiteral("取消"),
                                        {QStringLiteral("移除")});
        alert->setTag(kRemovePhotoAlertTag);
        alert->show();
    });
}

void QuanziPubViewController::addAddTile(int slot)
{
    const QRectF frame = slotFrame(slot);
    auto *tile = new ui::View(frame);
    m_picView->addSubview(tile);
    tile->setBackgroundColor(Qt::white);
    // Two bars, 2 thick and half a side long, cross in the middle. With a side of 55 the level one
    // starts at (13.75, 26.5) and is 27.5 wide.
    const qreal side = kPhotoSide;
    for (const QRectF &bar :
         {QRectF(side * 0.25, (side - 2) * 0.5, side * 0.5, 2), QRectF((side - 2) * 0.5, side * 0.25, 2, side * 0.5)}) {
        auto *plus = new ui::View(bar);
        plus->setBackgroundColor(Function::getColorForLine());
        tile->addSubview(plus);
    }
    auto *button = new ui::Button(frame);
    m_picView->addSubview(button);
    // Photo buttons carry tags from 0 up, so -1 cannot be taken for a photo.
    button->setTag(-1);
    button->setBorderWidth(ui::View::hairline());
    button->setBorderColor(Function::getColorForLine());
    button->onTouchUpInside([this] { handleAddPhotoClickEvent(); });
}

void QuanziPubViewController::handleAddPhotoClickEvent()
{
    dismissKeyboard();
    // The add tile is gone once the grid is full, but the bar's photo button stays and also ends
    // up here.
    if (m_picArray.size() >= QuanziCompose::kMaxPhotos) {
        Function::alert(kTooMany);
        return;
    }
    auto *sheet = new ui::ActionSheet(QString(), this, QStringLiteral("取消"), QString(),
                                      {QStringLiteral("相机"), QStringLiteral("照片")});
    sheet->setTag(kPhotoSheetTag);
    if (sys::Device::idiom() == sys::Idiom::Pad)
        sheet->showInView(view());
    else
        sheet->show();
}

void QuanziPubViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet *actionSheet, int buttonIndex)
{
    RootViewController::actionSheetClickedButtonAtIndex(actionSheet, buttonIndex);
    // Index 0 is the camera and 1 the library, in the order the titles were given to the sheet.
    // Any other index picks nothing.
    if (actionSheet->tag() == kPhotoSheetTag && (buttonIndex == 0 || buttonIndex == 1))
        pickPhoto(buttonIndex == 0);
}

void QuanziPubViewController::pickPhoto(bool camera)
{
    const PhotoPicker::Source source = camera ? PhotoPicker::Source::Camera : PhotoPicker::Source::PhotoLibrary;
    PhotoPicker *picker = PhotoPicker::shared();
    if (!picker->isSourceTypeAvailable(source)) {
        // No delegate is given, so closing this alert does not come back to
        // alertViewClickedButtonAtIndex.
        auto *alert = new ui::AlertView(camera ? QStringLiteral("访问相机失败") : QStringLiteral("访问照片失败"),
                                        QString(), nullptr, QStringLiteral("关闭"), {});
        alert->show();
        return;
    }
    picker->pick(source, this, QuanziCompose::kPhotoMaxWidth, [this](const std::optional<QImage> &image) {
        // A pick that arrives after a tenth was somehow queued is refused too.
        if (!image || m_picArray.size() >= QuanziCompose::kMaxPhotos || !m_picView)
            return;
        m_picArray.append(*image);
        buildInternalForPicView(m_picView->frame().y());
    });
}

void QuanziPubViewController::alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex)
{
    RootViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    if (alertView->tag() != kRemovePhotoAlertTag || buttonIndex != 1)
        return;
    // The index is checked against the array as it is now, and set to -1 after a removal, so a
    // repeated answer removes nothing more.
    if (m_removeImageWithArrayIndex < 0 || m_removeImageWithArrayIndex >= m_picArray.size() || !m_picView)
        return;
    m_picArray.removeAt(m_removeImageWithArrayIndex);
    m_removeImageWithArrayIndex = -1;
    buildInternalForPicView(m_picView->frame().y());
}

// ---- Pickers --------------------------------------------------------------

void QuanziPubViewController::handleAtButtonClickEvent()
{
    dismissKeyboard();
    auto *picker = new AtListViewController;
    // Hands over the shared pointer, not a copy of the names: what is in the list when this screen
    // reappears is what viewWillAppear inserts.
    picker->setUserList(m_userList);
    picker->setUserId(SaveData::getValueFromSettingWithName(SaveData::kUserId).toInt());
    picker->setTitle(QStringLiteral("我的好友"));
    presentInNavigation(picker);
}

void QuanziPubViewController::handleTopicButtonClickEvent()
{
    dismissKeyboard();
    auto *picker = new TopicListViewController;
    picker->setTopicList(m_topicList);
    picker->setTitle(QStringLiteral("话题"));
    presentInNavigation(picker);
}

// ---- Text -----------------------------------------------------------------

void QuanziPubViewController::textViewDidChange(ui::TextView *textView)
{
    // Deleting the text down to nothing brings the hint back.
    m_placeholder->setText(textView->text().isEmpty() ? m_placeholderText : QString());
}

// After "ab" a return is accepted and gives "ab\n"; the next one is refused. Only a lone newline
// is tested, so pasted text of several lines passes.
bool QuanziPubViewController::textViewShouldChangeTextInRangeReplacementText(ui::TextView *textView, const ui::Range &,
                                                                             const QString &text)
{
    // No empty lines piling up at the end.
    return !(textView->tag() == kContentTag && text == QLatin1String("\n")
             && textView->text().endsWith(QLatin1Char('\n')));
}

void QuanziPubViewController::scrollViewWillBeginDragging(ui::ScrollView *)
{
    dismissKeyboard();
}

void QuanziPubViewController::dismissKeyboard()
{
    if (m_content)
        m_content->resignFirstResponder();
}

void QuanziPubViewController::keyboardWillShow(const ui::KeyboardInfo &info)
{
    // Puts the lower edge of the bar on the upper edge of the keyboard. The scroll view keeps its
    // size.
    moveMenuView(Function::getScreenHeight(this) - QuanziComposerParts::kMenuViewHeight - info.frameEnd.height());
}

void QuanziPubViewController::keyboardWillHide(const ui::KeyboardInfo &)
{
    moveMenuView(Function::getScreenHeight(this) - QuanziComposerParts::kMenuViewHeight);
}

void QuanziPubViewController::moveMenuView(qreal y)
{
    if (!m_menuView)
        return;
    QRectF frame = m_menuView->frame();
    // moveTop keeps the size and x, so only the height on the screen changes.
    frame.moveTop(y);
    ui::Animation::animate(m_menuView, "frame", frame, kKeyboardMs);
}

// ---- Sending --------------------------------------------------------------

void QuanziPubViewController::handleLeftItemClickEvent()
{
    dismissKeyboard();
    dismissViewController(true);
}

void QuanziPubViewController::handleRightItemClickEvent()
{
    if (!m_content)
        return;
    const QString text = m_content->text();
    // Measures the text as typed, untrimmed and without the default topic. The check comes before
    // the flag is set, so a text that is too short does not block the next try.
    if (text.size() < 2) {
        Function::alert(kTooShort);
        return;
    }
    if (m_theRequestIsBeingSubmitted)
        return;
    m_theRequestIsBeingSubmitted = true;
    dismissKeyboard();
    QString content = text;
    // The topic goes into a copy, so a retry after a failure does not add it twice. Both values go
    // into one arg call, which fills the places in a single pass; a "%1" typed by the user stays
    // as it is.
    if (!m_defaultTopic.isNull())
        content = QStringLiteral("%1 %2").arg(m_defaultTopic, content);
    showHud();
    QuanziCompose::addPostWithParameters({{QStringLiteral("Content"), content}}, m_picArray, this,
                                         [this](const net::Error &error) { sendFinished(error); });
}

void QuanziPubViewController::sendFinished(const net::Error &error)
{
    hideHud();
    // Cleared before the error is looked at, so a failed send can be tried again with the text and
    // photos still on the screen.
    m_theRequestIsBeingSubmitted = false;
    if (error) {
        handleError(error);
        return;
    }
    successTipsWithText(QStringLiteral("发布成功"));
    // Set before the opener is called, so an opener that reads backRefresh() while reloading
    // already sees true.
    m_backRefresh = true;
    if (ReloadTheDataDelegate *opener = m_delegateReload.get())
        opener->reloadTheData(true);
    dismissViewController(true);
}
