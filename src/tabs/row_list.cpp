/*
 * Provides a framed, scrollable column of rows, plus helpers for list rows with edit and delete
 * buttons. Rows live in an inner widget whose layout ends in a stretch, so they gather at the top;
 * rows_ records every added widget so that clear removes exactly those and leaves the stretch.
 */
#include "tabs/row_list.h"

#include "app/theme.h"
#include "tabs/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace studio {

RowList::RowList(const QString& heading, QWidget* parent, const QString& background) : QFrame(parent) {
    set_background(this, background.isEmpty() ? QStringLiteral("#212121") : background, 6);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    if (!heading.isEmpty()) {
        heading_ = new QLabel(heading, this);
        heading_->setAccessibleName(heading);
        heading_->setAlignment(Qt::AlignCenter);
        heading_->setFont(ui_font(QStringLiteral("Arial"), 13, true));
        heading_->setStyleSheet(
            QStringLiteral("background-color: #3a3a3a; border-radius: 6px; padding: 4px;"));
        column->addWidget(heading_);
    }
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setAccessibleName(heading.isEmpty() ? QStringLiteral("Liste") : heading);
    inner_ = new QWidget(scroll_);
    inner_->setObjectName(QStringLiteral("rowsInner"));
    inner_->setStyleSheet(QStringLiteral("#rowsInner { background: transparent; }"));
    rows_layout_ = new QVBoxLayout(inner_);
    rows_layout_->setContentsMargins(0, 0, 0, 0);
    rows_layout_->setSpacing(0);
    // This stretch stays the last item; add_widget inserts before it.
    rows_layout_->addStretch(1);
    scroll_->setWidget(inner_);
    scroll_->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll_, 1);
}

// Each row leaves the layout and is hidden at once, but deleteLater defers its destruction to the
// event loop, so a button in the row may still finish its click handler.
void RowList::clear() {
    for (QWidget* row : rows_) {
        rows_layout_->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    rows_.clear();
}

void RowList::add_widget(QWidget* widget) {
    widget->setParent(inner_);
    // Inserting at count() - 1 keeps the stretch last: with two rows the count is 3, and the new
    // widget goes to position 2.
    rows_layout_->insertWidget(rows_layout_->count() - 1, widget);
    rows_.append(widget);
}

// Nests the frame in a holder whose margins give the padding, and returns the frame, whose
// horizontal layout callers fill.
QFrame* RowList::add_row(int vertical_padding, int horizontal_padding) {
    auto* holder = new QWidget(inner_);
    auto* pad = new QVBoxLayout(holder);
    pad->setContentsMargins(horizontal_padding, vertical_padding, horizontal_padding, vertical_padding);
    auto* row = new QFrame(holder);
    set_tone(row, "row");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);
    pad->addWidget(row);
    add_widget(holder);
    return row;
}

// Only valid for frames from add_row, whose layout is a QHBoxLayout.
QHBoxLayout* row_layout(QFrame* row) {
    return static_cast<QHBoxLayout*>(row->layout());
}

void add_edit_delete(QFrame* row, QSize size, QObject* context, std::function<void()> on_edit,
                     std::function<void()> on_delete) {
    auto* edit = make_icon_button(QStringLiteral("✎"), "edit", size.width(), size.height(), row);
    auto* remove = make_icon_button(QStringLiteral("🗑"), "delete", size.width(), size.height(), row);
    row_layout(row)->addSpacing(2);
    row_layout(row)->addWidget(edit);
    row_layout(row)->addSpacing(4);
    row_layout(row)->addWidget(remove);
    // Each connection ends when `context` is destroyed.
    QObject::connect(edit, &QPushButton::clicked, context, std::move(on_edit));
    QObject::connect(remove, &QPushButton::clicked, context, std::move(on_delete));
}

}  // namespace studio
