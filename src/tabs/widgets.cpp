/*
 * Creates labels, entries and buttons whose accessible name is their text or placeholder, so
 * screen readers get the same words that are shown.
 */
#include "tabs/widgets.h"

#include "app/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace studio {

QPushButton* make_button(const QString& text, const QString& colour, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    // An empty colour leaves the button unstyled here; make_icon_button relies on this and styles
    // the button by tone instead.
    if (!colour.isEmpty()) {
        button->setStyleSheet(button_style(colour));
    }
    return button;
}

QPushButton* make_icon_button(const QString& symbol, const char* tone, int width, int height,
                              QWidget* parent) {
    auto* button = make_button(symbol, QString(), parent);
    set_tone(button, tone);
    button->setFixedSize(width, height);
    return button;
}

QLabel* make_label(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAccessibleName(text);
    // Plain text format makes names and values that contain markup show literally instead of being
    // rendered.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLineEdit* make_entry(const QString& placeholder, QWidget* parent) {
    auto* entry = new QLineEdit(parent);
    entry->setPlaceholderText(placeholder);
    entry->setAccessibleName(placeholder);
    return entry;
}

}  // namespace studio
