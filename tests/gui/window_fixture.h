#pragma once
// A main window over a data file in a fresh folder, with recorded dialogs and
// no status poller.

#include "app/main_window.h"
#include "gui/recording_dialogs.h"
#include "support/temp_dir.h"

#include <memory>
#include <string>

class QPushButton;

namespace studio {
class RowList;
}

namespace studio::test {

// The button with `text` in row `row` of `list`, or nullptr.
QPushButton* row_button(const RowList* list, int row, const QString& text);
// The texts of the labels in row `row`, left to right.
QStringList row_labels(const RowList* list, int row);

class WindowFixture {
public:
    // `file_text`, when given, is written as the data file before start-up.
    explicit WindowFixture(const std::string& file_text = {}, WebhookSettings webhook = {});

    HalcyreWebhookStudio& window() { return *window_; }
    // Shows the window with tab `index` in front.
    void show_tab(int index);
    StudioState& state() { return window_->state(); }
    const QList<ShownBox>& shown() const { return log_->shown; }
    void answer(bool yes) { log_->answers.push_back(yes); }
    void clear_shown() { log_->shown.clear(); }
    std::filesystem::path data_file() const { return dir_ / DATA_FILE; }
    std::string file_text() const { return read_file(data_file()); }
    // The data file, parsed.
    Json saved() const;

private:
    TempDir dir_;
    std::shared_ptr<RecordingDialogs::Log> log_ = std::make_shared<RecordingDialogs::Log>();
    std::unique_ptr<HalcyreWebhookStudio> window_;
};

}  // namespace studio::test
