#pragma once
// The send tab: a message, a webhook picker, an embed picker and the send
// button. The post runs on a worker thread; the window stays responsive and
// the result box appears once the request has ended.

#include "delivery/webhook_client.h"
#include "tabs/studio_host.h"

#include <QWidget>

#include <thread>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace studio {

class SendTab : public QWidget {
    Q_OBJECT

public:
    SendTab(StudioHost& host, WebhookSettings settings, QWidget* parent);
    ~SendTab() override;  // aborts a post under way

    // Refills the pickers' choices; their current texts stay.
    void refresh_pickers();
    void fire_webhook();
    bool sending() const;

    QPlainTextEdit* send_box = nullptr;
    QComboBox* wh_pick = nullptr;
    QComboBox* em_pick = nullptr;
    QPushButton* send_button = nullptr;

signals:
    void send_finished();

private:
    void finish(const PostOutcome& outcome);

    StudioHost& host_;
    WebhookSettings settings_;
    std::jthread worker_;
};

}  // namespace studio
