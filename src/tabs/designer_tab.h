#pragma once
// The designer tab: a toolbox of blocks and the saved templates, the editor
// of the design in progress, and its live preview.

#include "tabs/studio_host.h"

#include <QLineEdit>
#include <QWidget>

#include <cstddef>

class QFrame;

namespace studio {

class PreviewPanel;
class RowList;

// An entry that reports every key release with the text it then holds.
class BlockEntry : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

signals:
    void key_released(const QString& text);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
};

class DesignerTab : public QWidget {
    Q_OBJECT

public:
    DesignerTab(StudioHost& host, QWidget* parent);

    void add_block(const std::string& type);
    void refresh_editor_ui();
    void sync(std::size_t block, const std::string& key, const QString& text);
    void rem_block(std::size_t index);
    void reset_ed();
    void save_design();
    void load_design(std::size_t index);
    void delete_design(std::size_t index);
    void refresh_design_list();

    RowList* em_list_scr = nullptr;
    RowList* ed_area = nullptr;
    QLineEdit* ed_name = nullptr;
    PreviewPanel* preview = nullptr;

private:
    QWidget* build_toolbox();
    QWidget* build_editor();
    void mk_inp(QFrame* row, std::size_t block, const std::string& key, const QString& placeholder);

    StudioHost& host_;
};

}  // namespace studio
