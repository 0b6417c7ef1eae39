// What makes a sign-up screen one of the social sign-up's twins: the social
// account it holds, which it hands on to the next twin with the sign-up
// record, and which the last one registers the new account with.
#pragma once

#include "services/SocialService.h"

class SocialSignUpStep
{
public:
    const SocialAccount &snsAccount() const { return m_snsAccount; }
    void setSnsAccount(const SocialAccount &account) { m_snsAccount = account; }

protected:
    ~SocialSignUpStep() = default;

    // The next twin, holding the same social account.
    template <class Step> Step *handOn(Step *next) const
    {
        next->setSnsAccount(m_snsAccount);
        return next;
    }

    SocialAccount m_snsAccount;
};
