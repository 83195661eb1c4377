/*
 * Draws the editor's current elements as a card: a thin coloured stripe on the left and a column
 * of labels on the right. update_preview empties the column and rebuilds it from the host state on
 * every call, passing each drawn text through the host's process_text, while colour blocks only
 * recolour the stripe.
 */
#include "tabs/preview_panel.h"

#include "tabs/widgets.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QVBoxLayout>

namespace studio {

PreviewPanel::PreviewPanel(StudioHost& host, QWidget* parent) : QFrame(parent), host_(host) {
    set_background(this, QStringLiteral("#0A0A0A"), 6);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 40, 20, 40);

    p_card = new QFrame(this);
    set_background(p_card, QStringLiteral("#2F3136"), 4);
    p_card->setMinimumWidth(380);
    auto* card_row = new QHBoxLayout(p_card);
    card_row->setContentsMargins(0, 0, 0, 0);
    card_row->setSpacing(0);

    p_line = new QFrame(p_card);
    p_line->setFixedWidth(5);
    p_line->setObjectName(QStringLiteral("p_line"));
    p_line->setAttribute(Qt::WA_StyledBackground, true);
    card_row->addWidget(p_line);
    // The stripe starts in the accent colour; only a valid colour block changes it.
    set_stripe(host_.colours().accent);

    p_cont = new QFrame(p_card);
    p_cont->setAccessibleName(QStringLiteral("Vorschau"));
    content_ = new QVBoxLayout(p_cont);
    content_->setContentsMargins(20, 20, 20, 20);
    content_->setSpacing(4);
    card_row->addWidget(p_cont, 1);

    column->addWidget(p_card);
    column->addStretch(1);
}

void PreviewPanel::set_stripe(const QString& colour) {
    // QColor normalises the text, so "red" and "#F00" both become "#ff0000"; the selector on the
    // object name keeps the rule from reaching any other widget.
    stripe_colour_ = QColor(colour).name();
    p_line->setStyleSheet(QStringLiteral("#p_line { background-color: %1; }").arg(stripe_colour_));
}

void PreviewPanel::update_preview() {
    // Taking item 0 until none is left empties the column whatever its size; both the widget and
    // its layout item are freed.
    while (QLayoutItem* item = content_->takeAt(0)) {
        delete item->widget();  // nothing in the card is handling an event of its own now
        delete item;
    }
    auto filled = [this](const Json& block, const char* key) {
        return QString::fromStdString(host_.process_text(text_of(block, key)));
    };
    // Blocks are drawn in array order; image and footer blocks add nothing here, and when several
    // colour blocks are valid the last one sets the stripe.
    for (const Json& block : host_.state().current_elements) {
        const std::string type = text_of(block, "type");
        if (type == "main") {
            auto* title = make_label(filled(block, "t"), p_cont);
            title->setFont(ui_font(QStringLiteral("Arial"), 14, true));
            title->setWordWrap(true);
            auto* text = make_label(filled(block, "d"), p_cont);
            text->setFont(ui_font(QStringLiteral("Arial"), 11));
            text->setWordWrap(true);
            content_->addWidget(title);
            content_->addWidget(text);
        } else if (type == "field") {
            auto* row = new QWidget(p_cont);
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            auto* name = make_label(filled(block, "n"), row);
            name->setFont(ui_font(QStringLiteral("Arial"), 10, true));
            set_tone(name, "accent");
            // The value label takes the stretch and wraps, while the name stays at its natural
            // width.
            auto* value = make_label(QStringLiteral(": ") + filled(block, "v"), row);
            value->setFont(ui_font(QStringLiteral("Arial"), 10));
            value->setWordWrap(true);
            layout->addWidget(name);
            layout->addWidget(value, 1);
            content_->addWidget(row);
        } else if (type == "color") {
            // Only texts the toolkit reads as a colour; others keep the stripe.
            const QString colour = QString::fromStdString(text_of(block, "c"));
            if (QColor::isValidColor(colour)) {
                set_stripe(colour);
            }
        }
    }
}

}  // namespace studio
