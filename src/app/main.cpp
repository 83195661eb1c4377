#include "app/main_window.h"
#include "app/theme.h"

#include <QApplication>

// Applies the dark theme, shows the default main window and runs the event loop.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    studio::apply_dark_theme(app);
    studio::HalcyreWebhookStudio window;
    window.show();
    return app.exec();
}
