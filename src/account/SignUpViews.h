// Pieces the sign-up screens of both wizards share.
#pragma once

#include <QString>

namespace ui {
class ViewController;
} // namespace ui

namespace signup {

// Pushes the wizard's next step from `from`, titled, animated and without
// the bottom bar; without a navigation stack to push on, the step is
// deleted.
void pushStep(ui::ViewController *from, ui::ViewController *step, const QString &title);

// Texts the sign-up shows in place of a secret: one bullet per character.
QString maskedSecret(const QString &secret);

} // namespace signup
