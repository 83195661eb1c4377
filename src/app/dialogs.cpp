#include "app/dialogs.h"

#include <QMessageBox>

namespace studio {

void MessageBoxDialogs::error(const QString& title, const QString& text) {
    QMessageBox::critical(parent_, title, text);
}

void MessageBoxDialogs::info(const QString& title, const QString& text) {
    QMessageBox::information(parent_, title, text);
}

bool MessageBoxDialogs::ask(const QString& title, const QString& text) {
    return QMessageBox::question(parent_, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

}  // namespace studio
