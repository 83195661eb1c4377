#pragma once
// The dark look: Fusion style, a dark palette, one style sheet, and the fonts
// of the window with fallbacks that exist on a Debian desktop.

#include <QColor>
#include <QFont>
#include <QString>

class QApplication;
class QWidget;

namespace studio {

struct Colours {
    QString accent = QStringLiteral("#00AEEF");
    QString success = QStringLiteral("#2ecc71");
    QString error = QStringLiteral("#e74c3c");
};

// Switches the whole application to the dark appearance.
void apply_dark_theme(QApplication& app);

// Fonts by family name, size in pixels. Missing families fall back to
// metric-compatible ones (Liberation for Arial and Consolas); pictographs
// fall back to the colour emoji font.
QFont ui_font(const QString& family, int pixel_size, bool bold = false);

// Style sheet for a push button filled with `colour`.
QString button_style(const QString& colour, int radius = 6);

// Gives a widget one of the looks the application style sheet defines
// ("row", "block", "muted", "accent", "edit", "delete", "remove"). Cheaper
// than a style sheet of its own, which matters for long lists.
void set_tone(QWidget* widget, const char* tone);

// Sets the background of a plain frame.
void set_background(QWidget* widget, const QString& colour, int radius = 0);

}  // namespace studio
