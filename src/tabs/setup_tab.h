#pragma once
// The setup tab: add, edit in place, delete and list the saved webhooks.

#include "tabs/studio_host.h"

#include <QWidget>

#include <cstddef>

class QLineEdit;
class QPushButton;

namespace studio {

class RowList;

class SetupTab : public QWidget {
    Q_OBJECT

public:
    SetupTab(StudioHost& host, QWidget* parent);

    void add_wh();
    void edit_webhook(std::size_t index);
    void cancel_webhook_edit();
    void delete_webhook(std::size_t index);
    void refresh_setup_list();

    QLineEdit* s_n = nullptr;
    QLineEdit* s_u = nullptr;
    QPushButton* add_wh_btn = nullptr;
    QPushButton* cancel_edit_btn = nullptr;
    RowList* wh_list_scr = nullptr;

private:
    void leave_edit_mode();

    StudioHost& host_;
};

// A URL as the list shows it: its first 50 characters, then "...".
QString url_preview(const QString& url);

}  // namespace studio
