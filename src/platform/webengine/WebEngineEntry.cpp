// The module's door: the app's web view opens libzelvara-web and asks it for
// this table (platform/ui/WebEngineModule.h).
#include "EnginePage.h"
#include "WebEngine.h"

#include "platform/ui/WebEngineApi.h"

namespace {

ui::WebEnginePage *makePage(ui::WebEnginePageHost *host, QWidget *parent)
{
    return new ui::EnginePage(host, parent);
}

void clearData()
{
    ui::WebEngine::clearData();
}

const ui::WebEngineApi kApi{&makePage, &clearData};

} // namespace

extern "C" Q_DECL_EXPORT const ui::WebEngineApi *zelvara_web_engine()
{
    return &kApi;
}
