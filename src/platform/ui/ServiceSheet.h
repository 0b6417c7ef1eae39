// A stand-in for an outside app's own sheet (sharing, paying) where this
// platform has no such app: an action sheet whose top shows what the app
// handed over (a heading, a text, a picture), the actions the user can take
// with it here as buttons, and "取消". One handler hears the answer; short
// tips tell how an action went.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

namespace ui {

class ActionSheet;

namespace ServiceSheet {

// The cancel answer (also a tap beside the sheet).
constexpr int kCancelled = -1;

// Shows the sheet over the key window; `done` gets the index in `actions`
// of the chosen one, or kCancelled. Returns the sheet (its preview is the
// child named "serviceSheetPreview").
ActionSheet *present(const QString &heading, const QString &text, const QImage &picture, const QStringList &actions,
                     std::function<void(int action)> done);

// A short text tip over the key window that goes by itself.
void showTip(const QString &text);

} // namespace ServiceSheet

} // namespace ui
