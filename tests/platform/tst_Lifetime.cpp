// The lifetime idiom: a guarded context, guarded callbacks, the delegate
// pointer built on them, and the owning pointer of objects parented elsewhere.
#include "TestRegistry.h"
#include "platform/Guard.h"
#include "platform/Owned.h"
#include "platform/ui/DelegatePointer.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

namespace {

// Has no QObject base, so nothing announces its destruction to a pointer that watches it.
struct PlainDelegate
{
    virtual ~PlainDelegate() = default;
};

// PlainDelegate is the second base, so its subobject lies at another address than the QObject;
// hence the explicit static_cast in the comparison below.
struct ObjectDelegate : QObject,
                        PlainDelegate
{ };

} // namespace

class TestLifetime : public QObject
{
    Q_OBJECT
private slots:
    void guardWatchesItsContext()
    {
        auto *context = new QObject;
        const platform::Guard watched(context);
        const platform::Guard unwatched(nullptr);
        QVERIFY(watched.alive() && watched.watching());
        QCOMPARE(watched.object(), context);
        delete context;
        QVERIFY(!watched.alive());
        QCOMPARE(watched.object(), nullptr);
        // No context: nothing to outlive, always alive.
        QVERIFY(unwatched.alive() && !unwatched.watching());
    }

    void guardedCallbackDoesNothingOnceTheContextIsGone()
    {
        auto *context = new QObject;
        int sum = 0;
        // Trace of sum: add(1) makes it 1, add(2) after the delete is dropped, and free(1) adds
        // 10, which gives 11. A callback still running would give 13.
        std::function<void(int)> add = platform::guard(context, [&sum](int n) { sum += n; });
        std::function<void(int)> free = platform::guard(nullptr, [&sum](int n) { sum += 10 * n; });
        add(1);
        delete context;
        add(2);
        free(1);
        QCOMPARE(sum, 11);
    }

    void delegatePointerForgetsADestroyedObjectOnly()
    {
        auto *object = new ObjectDelegate;
        PlainDelegate plain;
        ui::DelegatePointer<PlainDelegate> toObject;
        ui::DelegatePointer<PlainDelegate> toPlain;
        toObject.set(object);
        toPlain.set(&plain);
        QCOMPARE(toObject.get(), static_cast<PlainDelegate *>(object));
        delete object;
        // The pointer was told through the QObject half; the plain delegate is still alive on the
        // stack, so its pointer must be kept.
        QCOMPARE(toObject.get(), nullptr);
        QCOMPARE(toPlain.get(), &plain);
    }

    void ownedDeletesWhatItHoldsUnlessTheParentWentFirst()
    {
        // A QPointer turns null when its widget dies and owns nothing, so it can witness the
        // deletion from outside the scope.
        QPointer<QWidget> kept;
        {
            platform::Owned<QWidget> owned(new QWidget);
            kept = owned.get();
            QVERIFY(owned);
        }
        QVERIFY(!kept); // deleted with its owner

        auto *parent = new QWidget;
        // Two owners at once: the Qt parent and the Owned. Whichever goes first must leave the
        // other with nothing to delete.
        platform::Owned<QWidget> child(new QWidget(parent));
        delete parent; // the parent deletes the child first
        QVERIFY(child.isNull());
        child.reset(); // and nothing is deleted twice (ASan watches)

        platform::Owned<QWidget> a(new QWidget);
        QPointer<QWidget> first = a.get();
        // Resetting to a new widget destroys the one held before.
        a.reset(new QWidget);
        QVERIFY(!first);
        // After release() the Owned no longer deletes the widget, so the test has to.
        QWidget *released = a.release();
        QVERIFY(a.isNull());
        delete released;
    }
};
ZELVARA_TEST(TestLifetime)

#include "tst_Lifetime.moc"
