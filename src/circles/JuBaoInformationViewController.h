// The report form for a post, a review or a thread. For now it only records
// what it was opened with; the form comes with the composer screens.
#pragma once

#include "app/screens/RootViewController.h"

class JuBaoInformationViewController : public RootViewController
{
    Q_OBJECT
public:
    // What is reported: 3 a circle post, 4 a review.
    static constexpr int kChannelPost = 3;
    static constexpr int kChannelReview = 4;

    explicit JuBaoInformationViewController(QObject *parent = nullptr) : RootViewController(parent) { }

    int infoId() const { return m_infoId; }
    void setInfoId(int id) { m_infoId = id; }
    int badUserId() const { return m_badUserId; }
    void setBadUserId(int id) { m_badUserId = id; }
    QString username() const { return m_username; }
    void setUsername(const QString &name) { m_username = name; }
    QString content() const { return m_content; }
    void setContent(const QString &content) { m_content = content; }
    int channelType() const { return m_channelType; }
    void setChannelType(int type) { m_channelType = type; }

private:
    int m_infoId = 0;
    int m_badUserId = 0;
    QString m_username;
    QString m_content;
    int m_channelType = 0;
};
