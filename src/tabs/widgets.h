#pragma once
// Small builders that give every widget its look and an accessible name.

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace studio {

QPushButton* make_button(const QString& text, const QString& colour, QWidget* parent);
// A small square-ish button holding one symbol, without inner padding.
QPushButton* make_icon_button(const QString& symbol, const char* tone, int width, int height,
                              QWidget* parent);
QLabel* make_label(const QString& text, QWidget* parent);
QLineEdit* make_entry(const QString& placeholder, QWidget* parent);

}  // namespace studio
