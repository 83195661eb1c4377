#pragma once
// The designer's live preview: the design in the editor drawn as a chat-style
// card with every placeholder filled.

#include "tabs/studio_host.h"

#include <QFrame>

class QVBoxLayout;

namespace studio {

class PreviewPanel : public QFrame {
    Q_OBJECT

public:
    PreviewPanel(StudioHost& host, QWidget* parent);

    void update_preview();
    // The stripe's current colour, as the toolkit names it (#rrggbb).
    QString stripe_colour() const { return stripe_colour_; }

    QFrame* p_card = nullptr;
    QFrame* p_line = nullptr;
    QFrame* p_cont = nullptr;

private:
    void set_stripe(const QString& colour);

    StudioHost& host_;
    QVBoxLayout* content_ = nullptr;
    QString stripe_colour_;
};

}  // namespace studio
