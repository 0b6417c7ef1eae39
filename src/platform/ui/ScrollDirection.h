// Which way the user moves a scroll view's content, read step by step from
// its vertical offset.
//
// Only offsets within the content's ends count. Past an edge the scroll view
// pulls and springs back by itself (a wheel notch or a finger let go past
// the end, a glide's bounce, a slide back when the ends move in), and a
// screen that took the spring back for the user scrolling back up would
// bring back whatever it hides while reading on, each time a list settles
// at its end.
#pragma once

namespace ui {

class ScrollView;

class ScrollDirection
{
public:
    enum class Step {
        None,   // no whole point moved, or the offset lies past an end
        Onward, // the offset grew: reading on
        Back,   // the offset shrank: back towards the top
    };

    // The step from the offset read last to the scroll view's offset now,
    // in whole points (cut towards zero, so a settle's last fraction of a
    // point is no step). Reading starts from offset 0.
    Step step(const ScrollView *scrollView);

private:
    int m_last = 0;
};

} // namespace ui
