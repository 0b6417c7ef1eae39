// Text input: fields and text views under their delegates, and the keyboard's
// show and hide signals.
#include "TestRegistry.h"

#include "platform/sys/Config.h"
#include "platform/sys/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QTextFrame>
#include <QSignalSpy>
#include <QTest>

namespace {

// Allows edits that start before `limit` and every deletion, like the app's
// input limits, and records what it was asked.
struct LimitDelegate : ui::TextFieldDelegate
{
    // The check looks at where an edit starts, not at the length it leads to: starts 0, 1 and 2
    // pass and 3 is refused. Typed one character at a time, that stops the text at three
    // characters.
    int limit = 3;
    // `ranges` and `replacements` grow together, once for each question, so the same index in both
    // describes one edit. Refused edits are in them too, because recording comes before the
    // answer.
    QList<ui::Range> ranges;
    QList<QString> replacements;
    QStringList calls;
    bool allowBegin = true;

    bool textFieldShouldBeginEditing(ui::TextField *) override
    {
        calls << "shouldBegin";
        return allowBegin;
    }
    void textFieldDidBeginEditing(ui::TextField *) override { calls << "didBegin"; }
    void textFieldDidEndEditing(ui::TextField *) override { calls << "didEnd"; }
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField *, const ui::Range &range,
                                                                 const QString &text) override
    {
        ranges << range;
        replacements << text;
        // The empty-text case matters once the text is longer than the limit: with "abcdef" set
        // from code, a backspace at the end covers location 5, which the first condition alone
        // would refuse.
        return range.location < limit || text.isEmpty();
    }
    bool textFieldShouldReturn(ui::TextField *field) override
    {
        // Noted before the field resigns, since resigning brings on `didEnd`; the other way round,
        // the list would show editing ended before Return was offered.
        calls << "shouldReturn";
        field->resignFirstResponder();
        return true;
    }
};

// Records what a text view asks and counts its changes. It has no length limit; the one edit it
// refuses is a lone line break, which it takes as the sign to end editing.
struct ViewDelegate : ui::TextViewDelegate
{
    QList<ui::Range> ranges;
    QStringList replacements;
    int changes = 0;
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView *view, const ui::Range &range,
                                                        const QString &text) override
    {
        ranges << range;
        replacements << text;
        if (text == "\n") { // a line break ends editing instead
            view->resignFirstResponder();
            return false;
        }
        return true;
    }
    void textViewDidChange(ui::TextView *) override { ++changes; }
};

} // namespace

class TestUiTextInput : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and each data row. The keyboard is one shared
    // object, so an editor left active by one test could otherwise carry over into the next.
    void cleanup() { ui::Keyboard::instance()->dismiss(); }

    void refusedEditKeepsTheText()
    {
        ui::View screen(QRectF(0, 0, 320, 100));
        auto *field = new ui::TextField(QRectF(10, 10, 300, 44), &screen);
        LimitDelegate delegate;
        field->setDelegate(&delegate);
        screen.show();

        // Each character is a separate key event, so five keys mean five questions, at locations
        // 0, 1, 2, 3 and 3. The last two match because a refused edit leaves the caret where it
        // was.
        QTest::keyClicks(field, "abcde");
        QCOMPARE(field->text(), QString("abc"));
        QCOMPARE(delegate.ranges.size(), 5);
        QCOMPARE(delegate.ranges.at(0), (ui::Range{0, 0}));
        QCOMPARE(delegate.ranges.at(3), (ui::Range{3, 0})); // refused: starts at the limit
        QCOMPARE(delegate.replacements.at(3), QString("d"));
        QCOMPARE(delegate.ranges.at(4), (ui::Range{3, 0})); // the text did not move on

        QTest::keyClick(field, Qt::Key_Backspace); // a deletion is always allowed
        QCOMPARE(field->text(), QString("ab"));
        QCOMPARE(delegate.ranges.last(), (ui::Range{2, 1}));
        QCOMPARE(delegate.replacements.last(), QString());

        field->setSelectedRange(ui::Range{0, 2});
        QTest::keyClicks(field, "x");
        QCOMPARE(delegate.ranges.last(), (ui::Range{0, 2}));
        QCOMPARE(field->text(), QString("x"));

        // Set from code: the delegate is not asked.
        const int asked = int(delegate.ranges.size());
        // This text proves nothing about the delegate by itself, since an edit starting at 0 would
        // have been allowed anyway. The unchanged number of recorded ranges is what shows that no
        // question was put.
        field->setText("abcdef");
        QCOMPARE(field->text(), QString("abcdef"));
        QCOMPARE(delegate.ranges.size(), asked);
    }

    void returnKeyAsksTheDelegate()
    {
        ui::View screen(QRectF(0, 0, 320, 100));
        auto *field = new ui::TextField(QRectF(10, 10, 300, 44), &screen);
        LimitDelegate delegate;
        field->setDelegate(&delegate);
        screen.show();
        QVERIFY(field->becomeFirstResponder());
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(delegate.calls, (QStringList{"shouldBegin", "didBegin", "shouldReturn", "didEnd"}));
        QVERIFY(!field->isFirstResponder());
        // The delegate returned true, yet Return leaves no character behind in the text.
        QCOMPARE(field->text(), QString());
    }

    void refusedBeginKeepsTheFieldIdle()
    {
        ui::View screen(QRectF(0, 0, 320, 100));
        auto *field = new ui::TextField(QRectF(10, 10, 300, 44), &screen);
        LimitDelegate delegate;
        delegate.allowBegin = false;
        field->setDelegate(&delegate);
        QSignalSpy willShow(ui::Keyboard::instance(), &ui::Keyboard::keyboardWillShow);
        QVERIFY(!field->becomeFirstResponder());
        QTest::keyClicks(field, "ab");
        QCOMPARE(field->text(), QString());
        QCOMPARE(willShow.count(), 0);
    }

    void padsTypeOnlyTheirKeys()
    {
        ui::TextField field(QRectF(0, 0, 200, 30));
        field.setKeyboardType(ui::KeyboardType::DecimalPad);
        QTest::keyClicks(&field, "6a2.5kg");
        QCOMPARE(field.text(), QString("62.5"));
        field.setSecureTextEntry(true);
        QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Password);
        QCOMPARE(field.text(), QString("62.5"));
    }

    void clearButtonEmptiesTheField()
    {
        ui::View screen(QRectF(0, 0, 320, 100));
        auto *field = new ui::TextField(QRectF(10, 10, 300, 44), &screen);
        field->setClearButtonMode(ui::TextFieldViewMode::Always);
        field->setText("体重");
        screen.show();
        // Created after `setText`, so the single signal counted below can only come from the click
        // on the clear button.
        QSignalSpy changed(field, &ui::TextField::editingChanged);
        auto *clear = field->findChild<ui::Button *>();
        QVERIFY(clear && clear->isVisible());
        QTest::mouseClick(clear, Qt::LeftButton, {}, QRect(QPoint(), clear->size()).center());
        QCOMPARE(field->text(), QString());
        QCOMPARE(changed.count(), 1);
        QVERIFY(clear->isHidden());
    }

    void keyboardShowsAndHidesWithEditing()
    {
        ui::View window(QRectF(0, 0, 375, 667));
        auto *first = new ui::TextField(QRectF(10, 10, 300, 44), &window);
        auto *second = new ui::TextField(QRectF(10, 60, 300, 44), &window);
        LimitDelegate delegate;
        first->setDelegate(&delegate);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, zt::waitMs()));

        ui::Keyboard *keyboard = ui::Keyboard::instance();
        QSignalSpy willShow(keyboard, &ui::Keyboard::keyboardWillShow);
        QSignalSpy didShow(keyboard, &ui::Keyboard::keyboardDidShow);
        QSignalSpy willHide(keyboard, &ui::Keyboard::keyboardWillHide);
        QSignalSpy didHide(keyboard, &ui::Keyboard::keyboardDidHide);
        // The field's did-begin comes before the keyboard's will-show, so a
        // screen knows which field to keep in sight.
        QStringList order;
        // The keyboard outlives this test while the lambda refers to local variables. Tying the
        // connection to `context`, declared after them, breaks it before `order` and `delegate`
        // are destroyed.
        QObject context;
        connect(keyboard, &ui::Keyboard::keyboardWillShow, &context, [&] { order << delegate.calls.join(","); });

        QVERIFY(willShow.isValid());
        QVERIFY(first->becomeFirstResponder());
        QCOMPARE(willShow.count(), 1);
        QCOMPARE(order.first(), QString("shouldBegin,didBegin"));
        const auto info = willShow.first().first().value<ui::KeyboardInfo>();
        // The 216-point keyboard ends flush with the bottom of the 667-point window, so its top is
        // at 451. It begins at 667, just out of sight below, and hiding reports that same place as
        // its end.
        QCOMPARE(info.frameEnd, QRectF(0, 667 - 216, 375, 216));
        QCOMPARE(info.frameBegin, QRectF(0, 667, 375, 216));
        // `wait` returns true only for a signal that arrives while it is waiting. If the keyboard
        // finished showing earlier, it times out and the count decides instead.
        QVERIFY(didShow.wait(zt::waitMs()) || didShow.count() == 1);
        QVERIFY(keyboard->isVisible());

        // Moving to another field: shown again, never hidden in between.
        QVERIFY(second->becomeFirstResponder());
        QVERIFY(!first->isFirstResponder());
        QCOMPARE(willShow.count(), 2);
        // Runs events already waiting, so that a hide put off to the event loop when `first` lost
        // editing would be counted by the next line.
        QCoreApplication::processEvents();
        QCOMPARE(willHide.count(), 0);

        QVERIFY(window.endEditing(true));
        QTRY_COMPARE(willHide.count(), 1);
        QTRY_COMPARE(didHide.count(), 1);
        QCOMPARE(willHide.first().first().value<ui::KeyboardInfo>().frameEnd, QRectF(0, 667, 375, 216));
        QVERIFY(!keyboard->isVisible());
        QCOMPARE(keyboard->firstResponder(), nullptr);
    }

    // Whether the keyboard is emulated is the device profile's: without an
    // on-screen keyboard (the desktop app) editing shows nothing and nothing
    // is told to move; the editor is still known, and still ends editing.
    void withoutAnOnScreenKeyboardNothingShows()
    {
        sys::DeviceProfile profile;
        profile.onScreenKeyboard = false;
        // Set through a static call, so it holds for the whole process: it goes in before the
        // field starts editing and is reset at the end for the tests that follow.
        sys::Device::setProfile(profile);
        ui::View window(QRectF(0, 0, 375, 667));
        auto *field = new ui::TextField(QRectF(10, 10, 300, 44), &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, zt::waitMs()));

        ui::Keyboard *keyboard = ui::Keyboard::instance();
        QSignalSpy willShow(keyboard, &ui::Keyboard::keyboardWillShow);
        QSignalSpy willHide(keyboard, &ui::Keyboard::keyboardWillHide);
        QVERIFY(field->becomeFirstResponder());
        QTest::keyClicks(field, "abc");
        QCoreApplication::processEvents();
        QCOMPARE(willShow.count(), 0);
        QVERIFY(!keyboard->isVisible());
        QCOMPARE(keyboard->frame(), QRectF());
        // Who is editing is tracked apart from what is shown. `dismiss` relies on that: here it
        // has no visible keyboard to take down, but it still ends the field's editing.
        QCOMPARE(keyboard->firstResponder(), field);
        keyboard->dismiss();
        QVERIFY(!field->isFirstResponder());
        QCoreApplication::processEvents();
        QCOMPARE(willHide.count(), 0);
        sys::Device::resetProfile();
    }

    // The configuration decides: the desktop app's default is none, the
    // phone profile the tests use emulates one.
    void theKeyboardIsAConfigurationChoice_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("emulated");
        QTest::newRow("desktop default") << QString() << false;
        QTest::newRow("none") << QStringLiteral("none") << false;
        QTest::newRow("emulated") << QStringLiteral("emulated") << true;
    }

    void theKeyboardIsAConfigurationChoice()
    {
        QFETCH(QString, setting);
        QFETCH(bool, emulated);
        const QByteArray saved = qgetenv("ZELVARA_DEVICE_KEYBOARD");
        qunsetenv("ZELVARA_DEVICE_KEYBOARD");
        // An empty setting stands for no override at all, not for an override with an empty value;
        // that row checks the built-in default.
        if (!setting.isEmpty())
            sys::Config::setOverride(QStringLiteral("DEVICE_KEYBOARD"), setting);
        sys::Device::resetProfile();
        QCOMPARE(sys::Device::hasOnScreenKeyboard(), emulated);
        qputenv("ZELVARA_DEVICE_KEYBOARD", saved);
        sys::Config::clearOverrides();
        // Has to come after the variable and the overrides are restored, so that the profile goes
        // back to the tests' own configuration rather than the row's.
        sys::Device::resetProfile();
        QVERIFY(sys::Device::hasOnScreenKeyboard()); // the tests' phone again
    }

    void clickingAFieldBeginsEditing()
    {
        ui::View window(QRectF(0, 0, 375, 667));
        auto *field = new ui::TextField(QRectF(10, 10, 300, 44), &window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window, zt::waitMs()));
        QSignalSpy willShow(ui::Keyboard::instance(), &ui::Keyboard::keyboardWillShow);
        QTest::mouseClick(field->lineEdit(), Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY(field->isFirstResponder());
        QCOMPARE(willShow.count(), 1);
        QTest::keyClicks(field->lineEdit(), "hi");
        QCOMPARE(field->text(), QString("hi"));
    }

    // A screen makes its field the first responder while it builds its
    // view, before that view is in the window: once shown there, what she
    // types through the window lands in the field.
    void aFieldMadeFirstResponderBeforeItIsShownTakesTheTyping_data()
    {
        QTest::addColumn<bool>("multiLine");
        QTest::newRow("text field") << false;
        QTest::newRow("text view") << true;
    }
    void aFieldMadeFirstResponderBeforeItIsShownTakesTheTyping()
    {
        QFETCH(bool, multiLine);
        ui::View window(QRectF(0, 0, 375, 667));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window, zt::waitMs()));

        auto *screen = new ui::View(QRectF(0, 0, 375, 667));
        ui::TextField *field = multiLine ? nullptr : new ui::TextField(QRectF(10, 10, 300, 44), screen);
        ui::TextView *textView = multiLine ? new ui::TextView(QRectF(10, 10, 300, 100), screen) : nullptr;
        QWidget *editor = multiLine ? static_cast<QWidget *>(textView->textEdit()) : field->lineEdit();
        QVERIFY(multiLine ? textView->becomeFirstResponder() : field->becomeFirstResponder());
        window.addSubview(screen);
        // In Qt a child added to a parent that is already visible stays hidden until it is shown,
        // and a hidden widget cannot hold the keyboard focus.
        screen->show();

        QTRY_COMPARE(QApplication::focusWidget(), editor);
        // The keys are sent to the window, not to a widget, so they reach the editor only if it
        // really has the focus.
        for (const char c : {'h', 'i'})
            QTest::keyClick(window.windowHandle(), c);
        QCOMPARE(multiLine ? textView->text() : field->text(), QString("hi"));
    }

    void textViewEditsThroughItsDelegate()
    {
        ui::View screen(QRectF(0, 0, 320, 200));
        auto *view = new ui::TextView(QRectF(10, 10, 300, 100), &screen);
        ViewDelegate delegate;
        view->setDelegate(&delegate);
        screen.show();
        QVERIFY(view->insertText("你好"));
        QTest::keyClicks(view, "ab");
        QCOMPARE(view->text(), QString("你好ab"));
        // `insertText` counts as one change and each typed letter as one, 1 + 2 = 3. The last
        // letter went in at location 3, after "你好a", which leaves the caret at 4.
        QCOMPARE(delegate.changes, 3);
        QCOMPARE(delegate.ranges.last(), (ui::Range{3, 0}));
        QCOMPARE(view->selectedRange(), (ui::Range{4, 0}));

        // A typed line break is offered as "\n"; this delegate ends editing on it.
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(delegate.replacements.last(), QString("\n"));
        QCOMPARE(view->text(), QString("你好ab"));
        QVERIFY(!view->isFirstResponder());

        view->setEditable(false);
        QTest::keyClicks(view, "c");
        QCOMPARE(view->text(), QString("你好ab"));

        // Seven characters twenty times make 140 with no line break, so a height above three lines
        // can only come from wrapping at the width of 300.
        view->setText(QString("长长的一段文字").repeated(20));
        QVERIFY(view->sizeThatFits(QSizeF(300, 0)).height() > 3 * view->font().lineHeight());
    }

    // A text set from code opens at its first line, the caret at its end,
    // whether it was set before the view first shows or after; typing takes
    // the view to the caret again.
    void aTextSetFromCodeOpensAtItsTop_data()
    {
        QTest::addColumn<bool>("beforeShown");
        QTest::newRow("set before the view shows") << true;
        QTest::newRow("set while it shows") << false;
    }
    void aTextSetFromCodeOpensAtItsTop()
    {
        QFETCH(bool, beforeShown);
        ui::View screen(QRectF(0, 0, 320, 200));
        auto *view = new ui::TextView(QRectF(10, 10, 300, 40), &screen);
        auto *edit = view->findChild<QTextEdit *>();
        QVERIFY(edit);
        const QString text = QStringLiteral("第一行\n第二行\n第三行\n第四行\n最后一行");
        if (beforeShown)
            view->setText(text);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        if (!beforeShown)
            view->setText(text);
        // Makes sure the five lines overflow the 40-point view; if they fit, a scroll value of 0
        // would say nothing about where the text opens.
        QVERIFY(edit->verticalScrollBar()->maximum() > 0);
        QCOMPARE(edit->verticalScrollBar()->value(), 0);
        // A fresh cursor on the document stands at position 0, so this is the first line's place
        // in the viewport, independent of the view's own caret at location 20.
        const QRect firstLine = edit->cursorRect(QTextCursor(edit->document()));
        QVERIFY2(firstLine.top() >= 0 && firstLine.bottom() < edit->viewport()->height(),
                 qPrintable(QStringLiteral("first line at %1..%2").arg(firstLine.top()).arg(firstLine.bottom())));
        QCOMPARE(view->selectedRange(), (ui::Range{int(text.size()), 0}));

        // The insertion goes in at the caret, at the end of the text, so the view has to scroll
        // down from the top to bring it into sight.
        QVERIFY(view->insertText(QStringLiteral("。")));
        QVERIFY(edit->verticalScrollBar()->value() > 0);
        const QRect caret = edit->cursorRect();
        QVERIFY(caret.top() >= 0 && caret.bottom() < edit->viewport()->height());
    }

    void textKeepsItsInsetsWhenSetOrCleared()
    {
        ui::View screen(QRectF(0, 0, 320, 200));
        auto *view = new ui::TextView(QRectF(10, 10, 300, 100), &screen);
        auto *edit = view->findChild<QTextEdit *>();
        QVERIFY(edit);
        // The empty text comes second so that clearing a view that held text is covered; the
        // insets are kept in the root frame's format, which is read anew after each change.
        for (const QString &text : {QString("Hi @amy there"), QString()}) {
            view->setText(text);
            const QTextFrameFormat frame = edit->document()->rootFrame()->frameFormat();
            QCOMPARE(frame.leftMargin(), 5.0);
            QCOMPARE(frame.topMargin(), 8.0);
        }
    }
};

ZELVARA_TEST(TestUiTextInput)
#include "tst_UiViewsInput.moc"
