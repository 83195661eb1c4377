/*
 * Collects a message and two picks, builds the JSON body on the GUI thread, and posts it from one
 * worker thread at a time. The disabled send button marks a post in progress; the worker hands its
 * outcome back to the GUI thread through a queued call to finish, which reports it, re-enables the
 * button and emits send_finished.
 */
#include "tabs/send_tab.h"

#include "delivery/payload.h"
#include "tabs/widgets.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace studio {

namespace {

QComboBox* make_picker(const QString& prompt, QWidget* parent) {
    auto* picker = new QComboBox(parent);
    // Editable with NoInsert: the user may type a name, but typed text never becomes a new choice.
    picker->setEditable(true);
    picker->setInsertPolicy(QComboBox::NoInsert);
    // Names match exactly, so completing while typing must not change case.
    picker->completer()->setCaseSensitivity(Qt::CaseSensitive);
    picker->setFixedWidth(250);
    picker->setAccessibleName(prompt);
    // Until the user chooses, the picker shows no choice: sending then finds
    // no webhook and adds no embed.
    picker->lineEdit()->setPlaceholderText(prompt);
    return picker;
}

void set_choices(QComboBox* picker, const QStringList& choices) {
    const QString current = picker->currentText();
    // clear() would also wipe the edit text, so it is saved first and put back after the choices
    // are refilled.
    picker->clear();
    picker->addItems(choices);
    picker->setEditText(current);
}

}  // namespace

SendTab::SendTab(StudioHost& host, WebhookSettings settings, QWidget* parent)
    : QWidget(parent), host_(host), settings_(std::move(settings)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(60, 20, 60, 20);
    outer->setSpacing(0);

    send_box = new QPlainTextEdit(this);
    send_box->setAccessibleName(QStringLiteral("Nachricht"));
    send_box->setFixedHeight(200);
    send_box->setFont(ui_font(QStringLiteral("Arial"), 15));
    outer->addSpacing(10);
    outer->addWidget(send_box);
    outer->addSpacing(10);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(10);
    wh_pick = make_picker(QStringLiteral("Webhook wählen..."), this);
    em_pick = make_picker(QStringLiteral("Embed wählen..."), this);
    row->addSpacing(5);
    row->addWidget(wh_pick);
    row->addWidget(em_pick);
    row->addStretch(1);
    outer->addLayout(row);

    send_button = make_button(QStringLiteral("🚀 WEBHOOK senden"), host_.colours().accent, this);
    send_button->setFixedHeight(60);
    send_button->setFont(ui_font(QStringLiteral("Arial"), 18, true));
    outer->addSpacing(20);
    outer->addWidget(send_button);
    outer->addStretch(1);

    connect(send_button, &QPushButton::clicked, this, &SendTab::fire_webhook);
}

SendTab::~SendTab() {
    if (worker_.joinable()) {
        // The stop request reaches the post through its token, and the worker then skips queuing
        // finish.
        worker_.request_stop();
        worker_.join();
    }
}

void SendTab::refresh_pickers() {
    const StudioData& data = host_.state().data;
    QStringList hooks;
    for (const Json& hook : data.webhooks) {
        hooks << QString::fromStdString(text_of(hook, "name"));
    }
    // With no webhooks the picker still offers a single "Keine" entry.
    if (hooks.isEmpty()) {
        hooks << QStringLiteral("Keine");
    }
    // The no-embed choice always comes first, before the saved design names.
    QStringList designs{QString::fromUtf8(kNoEmbed)};
    for (const Json& design : data.embeds) {
        designs << QString::fromStdString(text_of(design, "name"));
    }
    set_choices(wh_pick, hooks);
    set_choices(em_pick, designs);
}

bool SendTab::sending() const {
    return !send_button->isEnabled();
}

void SendTab::fire_webhook() {
    // A second click while a post runs does nothing.
    if (sending()) {
        return;
    }
    const StudioData& data = host_.state().data;
    const Json* hook = find_by_name(data.webhooks, wh_pick->currentText().toStdString());
    // With no matching name there is an error box, and send_finished is still emitted so listeners
    // see the attempt end.
    if (hook == nullptr) {
        host_.dialogs().error(QStringLiteral("Fehler"), QStringLiteral("Kein Webhook!"));
        emit send_finished();
        return;
    }
    // Placeholders are filled here, on the GUI thread; only the finished URL, the body and a copy
    // of the settings go to the worker.
    const Json payload =
        build_payload(send_box->toPlainText().toStdString(), em_pick->currentText().toStdString(),
                      data.embeds, [this](std::string_view text) { return host_.process_text(text); });
    std::string url = text_of(*hook, "url");
    std::string body = payload_text(payload);

    send_button->setEnabled(false);
    if (worker_.joinable()) {
        worker_.join();  // the previous post has ended; its thread is only being collected
    }
    worker_ = std::jthread(
        [this, url = std::move(url), body = std::move(body), settings = settings_](std::stop_token stop) {
            const PostOutcome outcome = post_webhook(url, body, settings, stop);
            // After a stop request the outcome is dropped, so finish is not queued for a tab being
            // destroyed.
            if (!stop.stop_requested()) {
                QMetaObject::invokeMethod(
                    this, [this, outcome] { finish(outcome); }, Qt::QueuedConnection);
            }
        });
}

// Runs on the GUI thread. An answer shows its status code, for example "Code: 404"; otherwise the
// client's error text is shown.
void SendTab::finish(const PostOutcome& outcome) {
    if (outcome.answered) {
        host_.dialogs().info(QStringLiteral("Status"), QStringLiteral("Code: %1").arg(outcome.status));
    } else {
        host_.dialogs().error(QStringLiteral("Error"), QString::fromStdString(outcome.error));
    }
    send_button->setEnabled(true);
    emit send_finished();
}

}  // namespace studio
