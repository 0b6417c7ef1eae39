// Orientations with the phone's numbering: the device's orientation (the app
// sets 1 for portrait and 3 for landscape) and the masks a container answers
// when asked which interface orientations it supports.
#pragma once

namespace ui {

enum class Orientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
};

enum OrientationMask : int {
    OrientationMaskPortrait = 1 << 1,
    OrientationMaskPortraitUpsideDown = 1 << 2,
    OrientationMaskLandscapeLeft = 1 << 3,
    OrientationMaskLandscapeRight = 1 << 4,
    OrientationMaskLandscape = OrientationMaskLandscapeLeft | OrientationMaskLandscapeRight,
    OrientationMaskAllButUpsideDown = OrientationMaskPortrait | OrientationMaskLandscape,
    OrientationMaskAll = OrientationMaskAllButUpsideDown | OrientationMaskPortraitUpsideDown,
};

inline bool isLandscape(Orientation orientation)
{
    return orientation == Orientation::LandscapeLeft || orientation == Orientation::LandscapeRight;
}

inline int orientationMaskBit(Orientation orientation)
{
    switch (orientation) {
    case Orientation::Portrait:
        return OrientationMaskPortrait;
    case Orientation::PortraitUpsideDown:
        return OrientationMaskPortraitUpsideDown;
    case Orientation::LandscapeLeft:
        return OrientationMaskLandscapeLeft;
    case Orientation::LandscapeRight:
        return OrientationMaskLandscapeRight;
    case Orientation::Unknown:
        break;
    }
    return 0;
}

} // namespace ui
