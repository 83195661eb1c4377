#include "gui/window_fixture.h"

#include <QCoreApplication>

namespace studio::test {

WindowFixture::WindowFixture(const std::string& file_text, WebhookSettings webhook) {
    if (!file_text.empty()) {
        write_file(dir_ / DATA_FILE, file_text);
    }
    StudioOptions options;
    options.dialogs = std::make_unique<RecordingDialogs>(log_);
    options.data_file = dir_ / DATA_FILE;
    options.start_poller = false;
    options.webhook = std::move(webhook);
    window_ = std::make_unique<HalcyreWebhookStudio>(std::move(options));
    QCoreApplication::processEvents();
}

Json WindowFixture::saved() const { return Json::parse(file_text()); }

}  // namespace studio::test
