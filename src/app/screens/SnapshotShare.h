// The snapshot share of a screen (a diary day, a chart, a food's page): the
// screen's view drawn into a picture and handed to the share sheet.
#pragma once

class RootViewController;

class SnapshotShare
{
public:
    SnapshotShare() = delete;

    // The sheet over the screen with an empty text, the picture and the
    // four platforms; then WeChat and QQ are told the message is the picture.
    static void shareSnapshotOfScreen(RootViewController *screen);
};
