#pragma once
// A scrollable list of rows with an optional heading. Rows are rebuilt whole
// from the state on every refresh; each row is a frame with its own
// background and a horizontal layout.

#include <QFrame>
#include <QList>
#include <QSize>

#include <functional>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace studio {

class RowList : public QFrame {
    Q_OBJECT

public:
    explicit RowList(const QString& heading, QWidget* parent, const QString& background = QString());

    // Removes every row. Rows go away safely even while one of their own
    // buttons is being handled.
    void clear();
    // A new row at the end, with the given background.
    QFrame* add_row(int vertical_padding = 2, int horizontal_padding = 5);
    // Any widget appended at the end (the editor puts its block rows here).
    void add_widget(QWidget* widget);
    const QList<QWidget*>& rows() const { return rows_; }
    QLabel* heading() const { return heading_; }

private:
    QLabel* heading_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* inner_ = nullptr;
    QVBoxLayout* rows_layout_ = nullptr;
    QList<QWidget*> rows_;
};

// The horizontal layout of a row made by RowList::add_row.
QHBoxLayout* row_layout(QFrame* row);

// Appends the "✎" and "🗑" buttons of a list row, each `size` large.
void add_edit_delete(QFrame* row, QSize size, QObject* context, std::function<void()> on_edit,
                     std::function<void()> on_delete);

}  // namespace studio
