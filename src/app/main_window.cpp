/*
 * The main window loads the data file, starts the status poller, and lays out a sidebar with a
 * live monitor beside five tabs. Only the send tab is built at start-up. Tabs reach the window
 * through the host interface for state, dialogs, saving and placeholder filling. The variable map
 * is cached in cached_vars_: fetch_all_vars rebuilds it, and process_text builds it only when it
 * is empty. In the constructor, dialogs and data come before the UI, because setup_ui refreshes
 * from the vocabulary.
 */
#include "app/main_window.h"

#include "app/resources.h"
#include "tabs/designer_tab.h"
#include "tabs/send_tab.h"
#include "tabs/setup_tab.h"
#include "tabs/vocab_tab.h"
#include "variables/substitution.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace studio {

HalcyreWebhookStudio::HalcyreWebhookStudio(StudioOptions options) : options_(std::move(options)) {
    setWindowTitle(QStringLiteral("KELVRA WEBHOOK STUDIO Pro"));
    resize(1550, 950);
    setAccessibleName(windowTitle());

    const QString icon = resource_path(QStringLiteral("icon.ico"));
    if (QFileInfo::exists(icon)) {
        setWindowIcon(QIcon(icon));  // an unreadable icon simply leaves none
    }

    // options_.dialogs is moved out here, so dialogs_ is its only owner from now on.
    dialogs_ = options_.dialogs ? std::move(options_.dialogs) : std::make_unique<MessageBoxDialogs>(this);
    state_ = StudioState{};
    load_data();
    start_background_tasks();
    setup_ui();
}

// The poller goes first: it is stopped at once, aborting a request under way.
HalcyreWebhookStudio::~HalcyreWebhookStudio() {
    // This runs in the destructor body, before any member and before the QMainWindow base with its
    // child widgets is destroyed.
    poller_.reset();
}

void HalcyreWebhookStudio::start_background_tasks() {
    // The poller is created even when start_poller is false, so poller_ is non-null after
    // construction; only start() is skipped.
    poller_ = std::make_unique<StatusPoller>(status_, options_.poller);
    if (options_.start_poller) {
        poller_->start();
    }
}

const VariableMap& HalcyreWebhookStudio::fetch_all_vars() {
    cached_vars_ = catalogue_.build(state_.data.vocabulary);
    return cached_vars_;
}

std::string HalcyreWebhookStudio::process_text(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    // The cache is not refreshed here. Values are as fresh as the last fetch_all_vars, which each
    // monitor tick calls every 3 seconds.
    if (cached_vars_.empty()) {
        fetch_all_vars();
    }
    return studio::process_text(text, cached_vars_);
}

void HalcyreWebhookStudio::update_mon_loop() {
    // Each tick rebuilds the cache, so process_text and the monitor share one map.
    try {
        mon_lbl->setText(QString::fromStdString(monitor_text(fetch_all_vars())));
    } catch (const std::exception&) {
        // A failed tick is skipped; the next one tries again.
    }
    // Rescheduled even after a failed tick. The timer has this window as its context, so the chain
    // ends when the window is destroyed.
    QTimer::singleShot(3000, this, &HalcyreWebhookStudio::update_mon_loop);
}

void HalcyreWebhookStudio::load_data() {
    const LoadReport report = studio::load_data(options_.data_file, state_.data);
    // Only a Recovered load shows a notice. Every other outcome keeps whatever studio::load_data
    // left in state_.data.
    if (report.outcome != LoadReport::Outcome::Recovered) {
        return;
    }
    // An empty backup path means no copy could be made. Otherwise only the copy's file name is
    // shown.
    const QString copy = report.backup_path.empty()
                             ? QStringLiteral("(keine Kopie möglich)")
                             : QString::fromStdString(report.backup_path.filename().string());
    // Shown once the window is up, over it.
    QTimer::singleShot(0, this, [this, copy] {
        dialogs_->info(QStringLiteral("Datendatei"),
                       QStringLiteral("Die Datendatei konnte nicht gelesen werden. Eine Kopie liegt unter ") +
                           copy + QStringLiteral("."));
    });
}

bool HalcyreWebhookStudio::save_data() {
    // On failure state_.data is left as it is, so the next successful save writes the change.
    if (const auto failure = studio::save_data(options_.data_file, state_.data)) {
        dialogs_->error(QStringLiteral("Fehler"),
                        QStringLiteral("Speichern fehlgeschlagen: ") + QString::fromStdString(*failure));
        return false;
    }
    return true;
}

void HalcyreWebhookStudio::setup_ui() {
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    setCentralWidget(central);

    // The sidebar is built first. build_sidebar runs the first monitor tick, which fills
    // cached_vars_ before any tab exists.
    build_sidebar();
    row->addWidget(sidebar);
    build_tabs();
    auto* tab_holder = new QVBoxLayout;
    tab_holder->setContentsMargins(10, 10, 10, 10);
    tab_holder->addWidget(tabs);
    // Stretch 1 gives the tab area all the width beyond the sidebar's fixed 240 px.
    row->addLayout(tab_holder, 1);

    // This needs send_tab_, which build_tabs has just created through build_page(0).
    refresh_all_ui();
}

void HalcyreWebhookStudio::build_sidebar() {
    sidebar = new QFrame(this);
    sidebar->setObjectName(QStringLiteral("sidebar"));
    sidebar->setFixedWidth(240);
    set_background(sidebar, QStringLiteral("#080808"));
    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* title = new QLabel(QStringLiteral("Kelvra Studio"), sidebar);
    title->setAccessibleName(title->text());
    title->setFont(ui_font(QStringLiteral("Impact"), 28));
    title->setStyleSheet(QStringLiteral("color: %1; padding: 25px 0px;").arg(colours_.accent));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    mon_lbl = new QLabel(QStringLiteral("Loading..."), sidebar);
    mon_lbl->setAccessibleName(QStringLiteral("Monitor"));
    mon_lbl->setFont(ui_font(QStringLiteral("Consolas"), 11));
    mon_lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mon_lbl->setStyleSheet(QStringLiteral("padding: 15px 10px;"));
    column->addWidget(mon_lbl);
    column->addStretch(1);
    // mon_lbl must exist first. This call fetches the variables at once and starts the 3-second
    // chain.
    update_mon_loop();
}

void HalcyreWebhookStudio::build_tabs() {
    tabs = new QTabWidget(this);
    tabs->setAccessibleName(QStringLiteral("Tabs"));
    tabs->setDocumentMode(false);
    tabs->tabBar()->setFont(ui_font(QStringLiteral("Arial"), 14, true));
    // Pages start empty; build_page adds their contents.
    auto add_page = [this](const QString& label) {
        auto* page = new QWidget(tabs);
        page->setAccessibleName(label);
        tabs->addTab(page, label);
        return page;
    };
    tab_send = add_page(QStringLiteral("🚀 Senden"));
    tab_editor = add_page(QStringLiteral("🎨 DESIGNER"));
    tab_vocal = add_page(QStringLiteral("📖 VOKABELHEFT"));
    tab_vars = add_page(QStringLiteral("🔍 VARIABLEN"));
    tab_setup = add_page(QStringLiteral("⚙️ SETUP"));
    tabs->setCurrentIndex(0);
    // Page 0 is built before connecting, so switching tabs later builds each other page on its
    // first show.
    build_page(0);
    connect(tabs, &QTabWidget::currentChanged, this, &HalcyreWebhookStudio::build_page);
}

// Each case builds its tab only when the pointer is null, so repeated calls do nothing more.
// Indices above 4 are ignored. Example: the first switch to index 3 creates VarsTab and fills it
// from listed_vars_, the map of the last refresh, not a fresh one.
void HalcyreWebhookStudio::build_page(int index) {
    // A margin-free layout makes the content fill its page edge to edge.
    auto fill = [](QWidget* page, QWidget* content) {
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    };
    switch (index) {
        case 0:
            if (!send_tab_) {
                // The send tab is the only one given options_.webhook.
                send_tab_ = new SendTab(*this, options_.webhook, tab_send);
                fill(tab_send, send_tab_);
            }
            break;
        case 1:
            if (!designer_tab_) {
                designer_tab_ = new DesignerTab(*this, tab_editor);
                fill(tab_editor, designer_tab_);
                designer_tab_->refresh_design_list();
                designer_tab_->refresh_editor_ui();
            }
            break;
        case 2:
            if (!vocab_tab_) {
                vocab_tab_ = new VocabTab(*this, tab_vocal);
                fill(tab_vocal, vocab_tab_);
                vocab_tab_->refresh_vocal_ui();
            }
            break;
        case 3:
            if (!vars_tab_) {
                vars_tab_ = new VarsTab(*this, tab_vars);
                fill(tab_vars, vars_tab_);
                vars_tab_->refresh_vars_ui(listed_vars_);
            }
            break;
        case 4:
            if (!setup_tab_) {
                setup_tab_ = new SetupTab(*this, tab_setup);
                fill(tab_setup, setup_tab_);
                setup_tab_->refresh_setup_list();
            }
            break;
        default:
            break;
    }
}

// These accessors build the page on demand, so a caller can reach a tab without switching to it.
DesignerTab* HalcyreWebhookStudio::designer_tab() {
    build_page(1);
    return designer_tab_;
}

VocabTab* HalcyreWebhookStudio::vocab_tab() {
    build_page(2);
    return vocab_tab_;
}

VarsTab* HalcyreWebhookStudio::vars_tab() {
    build_page(3);
    return vars_tab_;
}

SetupTab* HalcyreWebhookStudio::setup_tab() {
    build_page(4);
    return setup_tab_;
}

void HalcyreWebhookStudio::refresh_all_ui() {
    // Requires setup_ui to have run, since send_tab_ is used without a null check.
    send_tab_->refresh_pickers();
    // The variables list shows the values of this moment, also when its
    // rows are only built later.
    listed_vars_ = fetch_all_vars();
    // Tabs not yet built are skipped; they read the state current at the time they are built.
    if (vars_tab_) {
        vars_tab_->refresh_vars_ui(listed_vars_);
    }
    if (vocab_tab_) {
        vocab_tab_->refresh_vocal_ui();
    }
    if (setup_tab_) {
        setup_tab_->refresh_setup_list();
    }
    if (designer_tab_) {
        designer_tab_->refresh_design_list();
    }
}

}  // namespace studio
