/*
 * Edits the saved webhook list: two entries and a save button either append a new webhook or, in
 * edit mode, overwrite the one loaded by edit_webhook. Edit mode is held in the host state's
 * editing_webhook_index and mirrored by the button's text and colour and by the visible cancel
 * button; leave_edit_mode undoes all of them together. Every change saves the data and refreshes
 * every view through the host.
 */
#include "tabs/setup_tab.h"

#include "tabs/row_list.h"
#include "tabs/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace studio {

namespace {
const QString kSave = QStringLiteral("Webhook Speichern");
const QString kSaveChange = QStringLiteral("ÄNDERUNG SPEICHERN");
}  // namespace

// Always appends "...", even to short addresses: a 120-character address shows its first 50
// characters and the dots, a 20-character one all 20 plus the dots.
QString url_preview(const QString& url) {
    // Counted in characters, so a pictograph is never cut in half.
    const QList<uint> chars = url.toUcs4();
    const QList<uint> head = chars.mid(0, 50);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(head.constData()), head.size()) +
           QStringLiteral("...");
}

SetupTab::SetupTab(StudioHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 20, 0, 20);

    auto* inputs = new QFrame(this);
    set_background(inputs, QStringLiteral("#121212"), 6);
    auto* input_column = new QVBoxLayout(inputs);
    input_column->setContentsMargins(20, 10, 20, 10);
    input_column->setSpacing(10);

    s_n = make_entry(QStringLiteral("Webhook Name..."), inputs);
    s_n->setFixedWidth(300);
    s_u = make_entry(QStringLiteral("Discord URL..."), inputs);
    s_u->setFixedWidth(500);
    // The address holds the webhook's token: shown while typed, masked otherwise.
    s_u->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    input_column->addWidget(s_n, 0, Qt::AlignHCenter);
    input_column->addWidget(s_u, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 10, 0, 10);
    buttons->setSpacing(10);
    add_wh_btn = make_button(kSave, host_.colours().success, inputs);
    add_wh_btn->setFixedWidth(180);
    cancel_edit_btn = make_button(QStringLiteral("Abbrechen"), QStringLiteral("#555555"), inputs);
    cancel_edit_btn->setFixedWidth(120);
    // Hidden until edit_webhook enters edit mode.
    cancel_edit_btn->hide();
    buttons->addStretch(1);
    buttons->addWidget(add_wh_btn);
    buttons->addWidget(cancel_edit_btn);
    buttons->addStretch(1);
    input_column->addLayout(buttons);

    auto* input_holder = new QHBoxLayout;
    input_holder->setContentsMargins(50, 10, 50, 10);
    input_holder->addWidget(inputs);
    outer->addLayout(input_holder);

    wh_list_scr = new RowList(QStringLiteral("GESPEICHERTE WEBHOOKS"), this);
    auto* list_holder = new QHBoxLayout;
    list_holder->setContentsMargins(50, 10, 50, 10);
    list_holder->addWidget(wh_list_scr);
    outer->addLayout(list_holder, 1);

    connect(add_wh_btn, &QPushButton::clicked, this, &SetupTab::add_wh);
    connect(cancel_edit_btn, &QPushButton::clicked, this, &SetupTab::cancel_webhook_edit);
}

// Resets the index and everything that shows edit mode together, so the two never disagree.
void SetupTab::leave_edit_mode() {
    host_.state().editing_webhook_index.reset();
    add_wh_btn->setText(kSave);
    add_wh_btn->setAccessibleName(kSave);
    add_wh_btn->setStyleSheet(button_style(host_.colours().success));
    cancel_edit_btn->hide();
}

void SetupTab::add_wh() {
    const QString name = s_n->text();
    const QString url = s_u->text();
    // An empty name or address is ignored without a message.
    if (name.isEmpty() || url.isEmpty()) {
        return;
    }
    StudioState& state = host_.state();
    Json hook = make_webhook(name.toStdString(), url.toStdString());
    const auto editing = state.editing_webhook_index;
    // An edit index past the end of the list falls back to appending.
    if (editing && *editing < state.data.webhooks.size()) {
        state.data.webhooks[*editing] = std::move(hook);
    } else {
        state.data.webhooks.push_back(std::move(hook));
    }
    // The index was copied above, so leaving edit mode here does not affect the write that used
    // it.
    if (editing) {
        leave_edit_mode();
    }
    s_n->clear();
    s_u->clear();
    host_.save_data();
    host_.refresh_all_ui();
}

// Out-of-range indices are ignored. Loads the entry into both fields and switches the button into
// change mode; the stored entry changes only when add_wh runs.
void SetupTab::edit_webhook(std::size_t index) {
    StudioState& state = host_.state();
    if (index >= state.data.webhooks.size()) {
        return;
    }
    state.editing_webhook_index = index;
    const Json& hook = state.data.webhooks[index];
    s_n->setText(QString::fromStdString(text_of(hook, "name")));
    s_u->setText(QString::fromStdString(text_of(hook, "url")));
    add_wh_btn->setText(kSaveChange);
    add_wh_btn->setAccessibleName(kSaveChange);
    add_wh_btn->setStyleSheet(button_style(host_.colours().accent));
    cancel_edit_btn->show();
}

// Clears both fields before leaving edit mode, which also restores the save button.
void SetupTab::cancel_webhook_edit() {
    s_n->clear();
    s_u->clear();
    leave_edit_mode();
}

void SetupTab::delete_webhook(std::size_t index) {
    if (!host_.dialogs().ask(QStringLiteral("Löschen"), QStringLiteral("Webhook entfernen?"))) {
        return;
    }
    StudioState& state = host_.state();
    // When erase_at reports no removal, nothing is saved and an edit in progress stays.
    if (!erase_at(state.data.webhooks, index)) {
        return;
    }
    // An edit in progress would no longer point at the entry it loaded.
    if (state.editing_webhook_index) {
        cancel_webhook_edit();
    }
    host_.save_data();
    host_.refresh_all_ui();
}

// One row per webhook: the name at a fixed width, the shortened address taking the rest, then the
// edit and delete buttons with the list index captured; a rebuild after every change keeps those
// indices current.
void SetupTab::refresh_setup_list() {
    wh_list_scr->clear();
    const Json& hooks = host_.state().data.webhooks;
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        QFrame* row = wh_list_scr->add_row(2, 5);
        QHBoxLayout* layout = row_layout(row);
        auto* name = make_label(QString::fromStdString(text_of(hooks[i], "name")), row);
        name->setFont(ui_font(QStringLiteral("Arial"), 12, true));
        name->setFixedWidth(150);
        name->setContentsMargins(10, 0, 10, 0);
        auto* url = make_label(url_preview(QString::fromStdString(text_of(hooks[i], "url"))), row);
        set_tone(url, "muted");
        url->setContentsMargins(10, 0, 10, 0);
        url->setMinimumWidth(10);
        layout->addWidget(name);
        layout->addWidget(url, 1);
        add_edit_delete(
            row, QSize(30, 26), this, [this, i] { edit_webhook(i); }, [this, i] { delete_webhook(i); });
        layout->addSpacing(5);
    }
}

}  // namespace studio
