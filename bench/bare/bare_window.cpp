// The cold start's yardstick (bench_cold_start): a bare Qt Widgets window of
// the phone's size, in a program that links Qt Widgets and nothing else, so
// it loads what any Qt window loads and no more. It prints the same lines as
// the app's start-up flag once its first frame has painted, then quits.
//
//   bench_bare_window -platform offscreen               a plain window
//   bench_bare_window --picture F.png -platform ...     it also paints F.png,
//                                                       as a launch screen must
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

namespace {

class BareWindow : public QWidget
{
public:
    explicit BareWindow(const char *picture) : m_picture(picture) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_picture) {
            QPainter painter(this);
            painter.drawImage(rect(), QImage(QString::fromLocal8Bit(m_picture)));
        }
        if (m_painted)
            return;
        m_painted = true;
        QTimer::singleShot(0, [] {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("zelvara: first frame\nzelvara: peak memory %ld kB\n", long(usage.ru_maxrss));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }

private:
    const char *m_picture;
    bool m_painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    const char *picture = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--picture"))
            picture = argv[i + 1];
    }
    QApplication app(argc, argv);
    BareWindow window(picture);
    window.setWindowTitle(QStringLiteral("Zelvara"));
    window.setFixedSize(375, 667);
    window.show();
    return app.exec();
}
