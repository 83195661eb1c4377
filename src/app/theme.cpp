/*
 * Gives the application its dark look: the Fusion style, a palette and one application-wide style
 * sheet. It also provides helpers that widgets call for fonts, button colours, tone properties and
 * per-widget backgrounds. Fonts carry fallback families, so Arial, Consolas and Impact have
 * substitutes where they are not installed. Tones work through a dynamic "tone" property, which
 * the sheet's attribute selectors match.
 */
#include "app/theme.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>

namespace studio {

namespace {

// The requested family comes first. Arial, Consolas and Impact each get two substitutes; any other
// family gets none. Example: "Consolas" yields Consolas, Liberation Mono, DejaVu Sans Mono.
QStringList fallbacks_for(const QString& family) {
    QStringList families{family};
    if (family == QLatin1String("Arial")) {
        families << QStringLiteral("Liberation Sans") << QStringLiteral("DejaVu Sans");
    } else if (family == QLatin1String("Consolas")) {
        families << QStringLiteral("Liberation Mono") << QStringLiteral("DejaVu Sans Mono");
    } else if (family == QLatin1String("Impact")) {
        families << QStringLiteral("Liberation Sans Narrow") << QStringLiteral("Liberation Sans");
    }
    return families;
}

// The [tone="..."] rules match only widgets whose tone property was set through set_tone, with
// values row, block, muted, accent, edit, delete or remove.
const char* const kStyleSheet = R"(
QWidget { color: #DCE4EE; }
QMainWindow, QDialog, QMessageBox { background-color: #1a1a1a; }
QLineEdit, QTextEdit, QPlainTextEdit, QComboBox {
    background-color: #343638; border: 2px solid #565B5E; border-radius: 6px;
    padding: 2px 6px; selection-background-color: #00AEEF;
}
QComboBox QAbstractItemView { background-color: #2b2b2b; border: 1px solid #565B5E; }
QPushButton {
    background-color: #1F6AA5; border: none; border-radius: 6px; padding: 4px 10px; color: #FFFFFF;
}
QPushButton:hover { background-color: #2a7fbf; }
QPushButton:disabled { background-color: #3a3a3a; color: #8a8a8a; }
QTabWidget::pane { border: none; background-color: #2b2b2b; border-radius: 6px; }
QTabWidget::tab-bar { alignment: center; }
QTabBar::tab {
    background-color: #4A4D50; color: #DCE4EE; padding: 6px 16px; margin: 0 1px;
    border-top-left-radius: 6px; border-top-right-radius: 6px;
}
QTabBar::tab:selected { background-color: #00AEEF; color: #FFFFFF; }
QTabBar::tab:hover:!selected { background-color: #5c6064; }
QScrollArea { border: none; background: transparent; }
QFrame[tone="row"] { background-color: #1A1A1A; border-radius: 6px; }
QFrame[tone="block"] { background-color: #1E1E1E; border-radius: 6px; }
QLabel[tone="muted"] { color: gray; }
QLabel[tone="accent"] { color: #00AEEF; }
QPushButton[tone="edit"] { background-color: #333333; padding: 0px; }
QPushButton[tone="edit"]:hover { background-color: #484848; }
QPushButton[tone="delete"] { background-color: #441111; padding: 0px; }
QPushButton[tone="delete"]:hover { background-color: #5a1c1c; }
QPushButton[tone="remove"] { background-color: #331111; padding: 0px; font-size: 11px; }
QPushButton[tone="remove"]:hover { background-color: #4a1a1a; }
QScrollBar:vertical { background: #1a1a1a; width: 12px; }
QScrollBar::handle:vertical { background: #555; border-radius: 5px; min-height: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { height: 0; }
)";

}  // namespace

void apply_dark_theme(QApplication& app) {
    // Fusion follows the palette set below on every platform.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p;
    const QColor window(0x24, 0x24, 0x24);
    const QColor base(0x34, 0x36, 0x38);
    const QColor text(0xDC, 0xE4, 0xEE);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(0x2b, 0x2b, 0x2b));
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x1F, 0x6A, 0xA5));
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(0x00, 0xAE, 0xEF));
    p.setColor(QPalette::Highlight, QColor(0x00, 0xAE, 0xEF));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::PlaceholderText, QColor(0x8a, 0x8a, 0x8a));
    // The Disabled group overrides text colours for disabled widgets only; the other groups keep
    // the colours above.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    app.setPalette(p);
    // The sheet is applied after the palette, and its rules take precedence where both set a
    // colour.
    app.setStyleSheet(QString::fromUtf8(kStyleSheet));
}

QFont ui_font(const QString& family, int pixel_size, bool bold) {
    QFont font;
    font.setFamilies(fallbacks_for(family));
    // Sizes are in pixels, not points.
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    return font;
}

QString button_style(const QString& colour, int radius) {
    const QColor base(colour);
    // Hover is the colour made 20% lighter. A string QColor cannot parse is used unchanged for
    // hover, so hovering shows no change.
    const QString hover = base.isValid() ? base.lighter(120).name() : colour;
    return QStringLiteral(
               "QPushButton { background-color: %1; border-radius: %2px; color: #FFFFFF; }"
               "QPushButton:hover { background-color: %3; }")
        .arg(colour)
        .arg(radius)
        .arg(hover);
}

void set_tone(QWidget* widget, const char* tone) {
    // The sheet's [tone=...] selectors match this property. WA_StyledBackground lets a plain
    // QWidget or QFrame paint the background the sheet gives it.
    widget->setProperty("tone", QString::fromLatin1(tone));
    widget->setAttribute(Qt::WA_StyledBackground, true);
}

void set_background(QWidget* widget, const QString& colour, int radius) {
    // Selected by object name so the colour does not cascade into children.
    if (widget->objectName().isEmpty()) {
        // An unnamed widget gets "bg" plus its address in hex, so the #name rule matches that
        // widget alone. A widget with a name, such as the sidebar, keeps its own.
        widget->setObjectName(QStringLiteral("bg%1").arg(reinterpret_cast<quintptr>(widget), 0, 16));
    }
    widget->setAttribute(Qt::WA_StyledBackground, true);
    // This replaces the widget's whole own style sheet, so any earlier per-widget rules on it are
    // lost.
    widget->setStyleSheet(QStringLiteral("#%1 { background-color: %2; border-radius: %3px; }")
                              .arg(widget->objectName(), colour)
                              .arg(radius));
}

}  // namespace studio
