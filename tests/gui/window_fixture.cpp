/*
 * Builds a main window over a data file in a fresh temporary folder, with dialogs recorded into a
 * shared log and the poller off, and adds helpers that find buttons and labels in one row of a
 * RowList. Members are declared folder, log, window, so the window is destroyed first, before its
 * log and folder.
 */
#include "gui/window_fixture.h"

#include "tabs/row_list.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace studio::test {

WindowFixture::WindowFixture(const std::string& file_text, WebhookSettings webhook) {
    // Empty text means no file is written, so the window starts as on a first run.
    if (!file_text.empty()) {
        write_file(dir_ / DATA_FILE, file_text);
    }
    StudioOptions options;
    options.dialogs = std::make_unique<RecordingDialogs>(log_);
    options.data_file = dir_ / DATA_FILE;
    options.start_poller = false;
    options.webhook = std::move(webhook);
    window_ = std::make_unique<HalcyreWebhookStudio>(std::move(options));
    // Lets start-up work finish before a test touches the window.
    QCoreApplication::processEvents();
}

QPushButton* row_button(const RowList* list, int row, const QString& text) {
    // The search covers all child buttons of the row, at any depth; the first whose text matches
    // is returned.
    for (auto* button : list->rows().at(row)->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

QStringList row_labels(const RowList* list, int row) {
    QStringList texts;
    for (auto* label : list->rows().at(row)->findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts;
}

void WindowFixture::show_tab(int index) {
    // Showing the window and switching tabs, then processing events, lets work set off by the
    // switch finish before the test inspects it.
    window_->show();
    window_->tabs->setCurrentIndex(index);
    QCoreApplication::processEvents();
}

Json WindowFixture::saved() const {
    // Parses the file as it is now on disk, so each call sees the latest save.
    return Json::parse(file_text());
}

}  // namespace studio::test
