#pragma once

#include "app/dialogs.h"

#include <QList>
#include <QString>

#include <deque>
#include <memory>

namespace studio::test {

struct ShownBox {
    QString kind;  // "error", "info" or "ask"
    QString title;
    QString text;
};

// Records every box and answers questions from a script (no when it runs out).
// The log is shared so a test keeps reading it after handing the dialogs over.
class RecordingDialogs final : public Dialogs {
public:
    struct Log {
        QList<ShownBox> shown;
        std::deque<bool> answers;
    };

    explicit RecordingDialogs(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    void error(const QString& title, const QString& text) override;
    void info(const QString& title, const QString& text) override;
    bool ask(const QString& title, const QString& text) override;

private:
    std::shared_ptr<Log> log_;
};

}  // namespace studio::test
