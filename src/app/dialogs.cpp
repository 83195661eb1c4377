/*
 * Implements the dialog interface with modal QMessageBox calls over the stored parent widget. Each
 * call blocks until the user closes the box.
 */
#include "app/dialogs.h"

#include <QMessageBox>
#include <QPushButton>

namespace studio {

void MessageBoxDialogs::error(const QString& title, const QString& text) {
    QMessageBox::critical(parent_, title, text);
}

void MessageBoxDialogs::info(const QString& title, const QString& text) {
    QMessageBox::information(parent_, title, text);
}

bool MessageBoxDialogs::ask(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent_);
    // The window speaks German; the standard buttons would not without Qt's translations.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Nein"));
    // With No as the default, Enter declines. Any close other than Yes, such as Escape, returns
    // false.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace studio
