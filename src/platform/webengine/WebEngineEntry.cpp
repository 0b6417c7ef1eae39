// The module's door: the app's web view opens libzelvara-web and asks it for
// this table (platform/ui/WebEngineModule.h).
#include "EnginePage.h"
#include "FrameShedding.h"
#include "WebEngine.h"

#include "platform/ui/WebEngineApi.h"

namespace {

ui::WebEnginePage *makePage(ui::WebEnginePageHost *host, QWidget *parent)
{
    return new ui::EnginePage(host, parent);
}

void start()
{
    ui::WebEngine::profile();
}

bool isStarted()
{
    return ui::WebEngine::isStarted();
}

void clearData()
{
    ui::WebEngine::clearData();
}

void framePagesGone(int *letGo, int *cutShort, int *going, int *framesReached)
{
    const ui::FrameShedding::Counts counts = ui::FrameShedding::counts();
    *letGo = counts.letGo;
    *cutShort = counts.cutShort;
    *going = counts.going;
    *framesReached = counts.framesReached;
}

const ui::WebEngineApi kApi{&makePage, &start, &isStarted, &clearData, &framePagesGone};

} // namespace

extern "C" Q_DECL_EXPORT const ui::WebEngineApi *zelvara_web_engine()
{
    return &kApi;
}
