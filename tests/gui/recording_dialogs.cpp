/*
 * Stands in for real message boxes: each call appends its kind, title and text to the shared log,
 * and questions take their answers from a queue in the log.
 */
#include "gui/recording_dialogs.h"

namespace studio::test {

void RecordingDialogs::error(const QString& title, const QString& text) {
    // Appending to the shared log keeps the box visible to the test after the window owns this
    // object.
    log_->shown.append({QStringLiteral("error"), title, text});
}

void RecordingDialogs::info(const QString& title, const QString& text) {
    log_->shown.append({QStringLiteral("info"), title, text});
}

// The question is logged before it is answered, so a test can check it even when the answer queue
// is empty.
bool RecordingDialogs::ask(const QString& title, const QString& text) {
    log_->shown.append({QStringLiteral("ask"), title, text});
    // With no scripted answer left, the reply is no, so an unprepared test never confirms a
    // destructive action.
    if (log_->answers.empty()) {
        return false;
    }
    // Answers are used in queue order, one per question.
    const bool answer = log_->answers.front();
    log_->answers.pop_front();
    return answer;
}

}  // namespace studio::test
