#pragma once
// Every box the window shows goes through this interface, so tests can see
// what was shown and answer the questions.

#include <QString>

class QWidget;

namespace studio {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void error(const QString& title, const QString& text) = 0;
    virtual void info(const QString& title, const QString& text) = 0;
    // A yes/no question; true means yes.
    virtual bool ask(const QString& title, const QString& text) = 0;
};

// The real boxes: modal QMessageBox dialogs over `parent`.
class MessageBoxDialogs final : public Dialogs {
public:
    explicit MessageBoxDialogs(QWidget* parent) : parent_(parent) {}
    void error(const QString& title, const QString& text) override;
    void info(const QString& title, const QString& text) override;
    bool ask(const QString& title, const QString& text) override;

private:
    QWidget* parent_;
};

}  // namespace studio
