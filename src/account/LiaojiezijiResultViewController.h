// The body assessment's result (自我评测): body mass index with its fixed
// legend, the healthy weight range, the ideal girths, the basal metabolism
// and the fat-burning heart rate, computed on the device from the four
// values the form hands over; "分享" shares the whole page as one picture.
#pragma once

#include "app/screens/RootViewController.h"

#include <QImage>
#include <QPointer>

namespace ui {
class Label;
class View;
} // namespace ui

class LiaojiezijiResultViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit LiaojiezijiResultViewController(QObject *parent = nullptr);
    ~LiaojiezijiResultViewController() override;

    QString sex() const { return m_sex; }
    void setSex(const QString &sex) { m_sex = sex; }
    int age() const { return m_age; }
    void setAge(int age) { m_age = age; }
    float height() const { return m_height; }
    void setHeight(float height) { m_height = height; }
    float weight() const { return m_weight; }
    void setWeight(float weight) { m_weight = weight; }

    void viewDidLoad() override;

    static float bmiWithHeight(float height, float weight);
    static float smallWeightWithHeight(float height);
    static float bigWeightWithHeight(float height);
    static int bmrWithAge(int age, const QString &sex, float height, float weight);
    static int smallXinlvWithAge(int age);
    static int bigXinlvWithAge(int age);

    // The figures as shown: "bmi", "weight", "bust", "waist", "hip", "bmr", "heart".
    QString figure(const QString &name) const;
    ui::View *rootView() const { return m_rootView.data(); }

    void handleRightItemClickEvent();
    // The whole content as one picture, scrolled-out parts included.
    QImage sharePicture() const;
    void share();

private:
    qreal addBmiPanel(qreal y);
    qreal addPanel(qreal y, qreal height, const QString &icon, const QString &title);
    ui::Label *addFigure(const QString &name, const QRectF &frame, qreal fontSize);
    qreal addMemo(const QString &text, qreal x, qreal y);

    QString m_sex;
    int m_age = 0;
    float m_height = 0;
    float m_weight = 0;
    QPointer<ui::View> m_rootView;
    QHash<QString, QPointer<ui::Label>> m_figures;
};
