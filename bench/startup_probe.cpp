// Start-up probe: from the start of main to the first paint of the window,
// for the studio, the studio without its status poller, or a bare Qt
// window (argument "studio", "studio-nopoll" or "bare"). Prints
// "<ms> <peak RSS in KiB>".
#include "app/main_window.h"
#include "app/theme.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::chrono::steady_clock::time_point start) : start_(start) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            ms_ =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
            // Let the window settle, then read the peak memory.
            QTimer::singleShot(1000, qApp, [] { QCoreApplication::quit(); });
        }
        return QObject::eventFilter(watched, event);
    }
    double ms() const { return ms_; }

private:
    std::chrono::steady_clock::time_point start_;
    bool seen_ = false;
    double ms_ = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
    const auto start = std::chrono::steady_clock::now();
    const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
    QApplication app(argc, argv);
    studio::apply_dark_theme(app);
    FirstPaint probe(start);
    std::unique_ptr<QWidget> window;
    if (bare) {
        window = std::make_unique<QWidget>();
        window->resize(1550, 950);
    } else if (argc > 1 && std::strcmp(argv[1], "studio-nopoll") == 0) {
        studio::StudioOptions options;
        options.start_poller = false;
        window = std::make_unique<studio::HalcyreWebhookStudio>(std::move(options));
    } else {
        window = std::make_unique<studio::HalcyreWebhookStudio>();
    }
    window->installEventFilter(&probe);
    window->show();
    app.exec();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.1f %ld\n", probe.ms(), usage.ru_maxrss);
    return 0;
}
