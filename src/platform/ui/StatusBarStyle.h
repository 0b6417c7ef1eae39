// The status bar's content colour: dark (on pale screens) or light (on the
// app's coloured bars).
#pragma once

namespace ui {

enum class StatusBarStyle { Default, LightContent };

} // namespace ui
