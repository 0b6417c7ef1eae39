// The page of one circle post with its likes and reviews. For now it
// records what its opener gives it and reports back on leaving; the page
// itself is still to be built.
#pragma once

#include "app/records/Quanzi.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/DelegatePointer.h"

#include <functional>
#include <optional>

class QuanziShowViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit QuanziShowViewController(QObject *parent = nullptr);
    ~QuanziShowViewController() override;

    int weiboId() const { return m_weiboId; }
    void setWeiboId(int id) { m_weiboId = id; }
    // The opener's row (none when opened from a notice).
    const std::optional<Quanzi> &optionalQuanzi() const { return m_optionalQuanzi; }
    void setOptionalQuanzi(const Quanzi &post) { m_optionalQuanzi = post; }
    // Told the row's new counts and flags whenever they change here.
    void setOptionalQuanziChanged(std::function<void(const Quanzi &)> handler)
    {
        m_optionalQuanziChanged = std::move(handler);
    }
    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }
    bool backRefresh() const { return m_backRefresh; }

    void viewDidLoad() override;
    // Leaving by the back item: the opener redraws when something changed.
    bool handleLeftItemClickEvent(QObject *sender) override;

private:
    int m_weiboId = 0;
    std::optional<Quanzi> m_optionalQuanzi;
    std::function<void(const Quanzi &)> m_optionalQuanziChanged;
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
    bool m_backRefresh = false;
};
