#pragma once

#include "app/dialogs.h"
#include "app/studio_state.h"
#include "app/theme.h"
#include "data/data_file.h"
#include "delivery/webhook_client.h"
#include "tabs/studio_host.h"
#include "variables/catalogue.h"
#include "variables/status_poller.h"

#include <QMainWindow>

#include <filesystem>
#include <memory>

class QLabel;
class QTabWidget;
class QFrame;

namespace studio {

// What a test or a bench may change; the program itself uses the defaults.
struct StudioOptions {
    std::unique_ptr<Dialogs> dialogs;             // null: real message boxes
    std::filesystem::path data_file = DATA_FILE;  // relative to the working directory
    PollerSettings poller;
    WebhookSettings webhook;
    bool start_poller = true;
};

class DesignerTab;
class SendTab;
class SetupTab;
class VarsTab;
class VocabTab;

class HalcyreWebhookStudio : public QMainWindow, public StudioHost {
    Q_OBJECT

public:
    explicit HalcyreWebhookStudio(StudioOptions options = {});
    ~HalcyreWebhookStudio() override;

    StudioState& state() override { return state_; }
    Dialogs& dialogs() override { return *dialogs_; }
    const Colours& colours() const override { return colours_; }

    // Writes the three collections; a failure is shown in an error box and
    // false is returned, leaving the change in memory for the next save.
    bool save_data() override;
    void refresh_all_ui() override;

    // Builds a fresh variable map and makes it the cache.
    const VariableMap& fetch_all_vars() override;
    // Fills placeholders from the cache, building it only when it is empty.
    std::string process_text(std::string_view text) override;
    const VariableMap& cached_vars() const { return cached_vars_; }
    const StatusBoard& status_board() const { return status_; }
    void update_mon_loop();

    QFrame* sidebar = nullptr;
    QLabel* mon_lbl = nullptr;
    QTabWidget* tabs = nullptr;
    QWidget* tab_send = nullptr;
    QWidget* tab_editor = nullptr;
    QWidget* tab_vocal = nullptr;
    QWidget* tab_vars = nullptr;
    QWidget* tab_setup = nullptr;

    // The tabs. Pages other than the first are built when first shown or
    // asked for, which keeps start-up quick; a built tab follows every
    // refresh_all_ui.
    SendTab* send_tab() const { return send_tab_; }
    DesignerTab* designer_tab();
    VocabTab* vocab_tab();
    VarsTab* vars_tab();
    SetupTab* setup_tab();

private:
    void load_data();
    void start_background_tasks();
    void setup_ui();
    void build_sidebar();
    void build_tabs();
    void build_page(int index);

    StudioOptions options_;
    std::unique_ptr<Dialogs> dialogs_;
    Colours colours_;
    StudioState state_;
    StatusBoard status_;  // last_ping and btc_price, shared with the poller
    VariableCatalogue catalogue_{status_};
    VariableMap cached_vars_;
    std::unique_ptr<StatusPoller> poller_;
    SendTab* send_tab_ = nullptr;
    DesignerTab* designer_tab_ = nullptr;
    VocabTab* vocab_tab_ = nullptr;
    VarsTab* vars_tab_ = nullptr;
    SetupTab* setup_tab_ = nullptr;
    VariableMap listed_vars_;  // the map of the last refresh, for the variables tab
};

}  // namespace studio
