/*
 * Builds and runs the embed designer: a toolbox that appends typed blocks, an editor with one row
 * of entries per block, and a live preview. Every edit goes to the host state's current_elements;
 * each structural change rebuilds the editor rows from that array and then redraws the preview,
 * while typing only updates the array and the preview. Saving copies the elements into the host's
 * saved embeds under the entered name, loading copies them back, and the host redraws both lists.
 */
#include "tabs/designer_tab.h"

#include "tabs/preview_panel.h"
#include "tabs/row_list.h"
#include "tabs/widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace studio {

// The base handler runs first, so the entry's text already reflects the key when it is reported.
void BlockEntry::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    emit key_released(text());
}

// The preview is created before the other columns so it exists before any refresh redraws it; the
// fixed-width toolbox keeps its size while editor and preview share the rest equally.
DesignerTab::DesignerTab(StudioHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setSpacing(10);
    preview = new PreviewPanel(host_, this);
    grid->addWidget(build_toolbox(), 0, 0);
    grid->addWidget(build_editor(), 0, 1);
    grid->addWidget(preview, 0, 2);
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
}

QWidget* DesignerTab::build_toolbox() {
    auto* box = new QFrame(this);
    set_background(box, QStringLiteral("#0D0D0D"), 6);
    box->setFixedWidth(220);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(10, 5, 10, 5);
    column->setSpacing(6);

    auto heading = [box](const QString& text) {
        auto* label = make_label(text, box);
        label->setFont(ui_font(QStringLiteral("Arial"), 12, true));
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    column->addWidget(heading(QStringLiteral("BLÖCKE")));
    const std::pair<QString, const char*> blocks[] = {
        {QStringLiteral("Text"), "main"},   {QStringLiteral("Feld (Wert)"), "field"},
        {QStringLiteral("Bild"), "image"},  {QStringLiteral("Footer"), "footer"},
        {QStringLiteral("Farbe"), "color"},
    };
    // Each button appends a block of its type; the type is copied into a std::string so the lambda
    // owns its own copy.
    for (const auto& [label, type] : blocks) {
        auto* button = make_button(QStringLiteral("➕ ") + label, QString(), box);
        button->setMinimumHeight(28);
        const std::string block_type = type;
        connect(button, &QPushButton::clicked, this, [this, block_type] { add_block(block_type); });
        column->addWidget(button);
    }
    column->addSpacing(20);
    column->addWidget(heading(QStringLiteral("VORLAGEN")));
    em_list_scr = new RowList(QString(), box, QStringLiteral("#080808"));
    em_list_scr->setMinimumHeight(400);
    column->addWidget(em_list_scr, 1);
    return box;
}

QWidget* DesignerTab::build_editor() {
    auto* holder = new QWidget(this);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    ed_area = new RowList(QStringLiteral("EDITOR"), holder, QStringLiteral("#141414"));
    column->addWidget(ed_area, 1);

    auto* bar = new QFrame(holder);
    set_background(bar, QStringLiteral("#121212"), 6);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(10);
    ed_name = make_entry(QStringLiteral("Design Name..."), bar);
    auto* save = make_button(QStringLiteral("💾 SPEICHERN"), host_.colours().success, bar);
    auto* reset = make_button(QStringLiteral("🗑️ RESET"), host_.colours().error, bar);
    reset->setMinimumWidth(60);
    row->addWidget(ed_name, 1);
    row->addWidget(save);
    row->addWidget(reset);
    column->addWidget(bar);

    connect(save, &QPushButton::clicked, this, &DesignerTab::save_design);
    connect(reset, &QPushButton::clicked, this, &DesignerTab::reset_ed);
    return holder;
}

void DesignerTab::add_block(const std::string& type) {
    Json block = new_block(type);
    // A null block is not appended, and the editor stays as it was.
    if (block.is_null()) {
        return;
    }
    host_.state().current_elements.push_back(std::move(block));
    refresh_editor_ui();
}

// The entry starts with the block's current text for `key`. Each key release writes the entry's
// text back through sync, addressed by block index and key, so the write goes to whatever element
// sits at that index.
void DesignerTab::mk_inp(QFrame* row, std::size_t block, const std::string& key, const QString& placeholder) {
    auto* entry = new BlockEntry(row);
    entry->setPlaceholderText(placeholder);
    entry->setAccessibleName(placeholder);
    entry->setFixedHeight(25);
    entry->setText(QString::fromStdString(text_of(host_.state().current_elements[block], key)));
    row->layout()->addWidget(entry);
    connect(entry, &BlockEntry::key_released, this,
            [this, block, key](const QString& text) { sync(block, key, text); });
}

// Drops every row and rebuilds one per element in order, so each row's callbacks carry the index
// the block has now. A block of an unknown type gets only its remove button. Example: after block
// 1 of three is removed, the old block 2 is rebuilt as row 1 and its buttons pass index 1.
void DesignerTab::refresh_editor_ui() {
    ed_area->clear();
    const Json& elements = host_.state().current_elements;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        auto* row = new QFrame;
        set_tone(row, "block");
        auto* column = new QVBoxLayout(row);
        column->setContentsMargins(10, 4, 10, 4);
        column->setSpacing(4);
        const std::string type = text_of(elements[i], "type");
        if (type == "main") {
            mk_inp(row, i, "t", QStringLiteral("Titel"));
            mk_inp(row, i, "d", QStringLiteral("Inhalt"));
        } else if (type == "field") {
            mk_inp(row, i, "n", QStringLiteral("Feld-Name"));
            mk_inp(row, i, "v", QStringLiteral("Feld-Wert"));
        } else if (type == "image") {
            mk_inp(row, i, "u", QStringLiteral("Eingabe..."));
        } else if (type == "footer") {
            mk_inp(row, i, "x", QStringLiteral("Eingabe..."));
        } else if (type == "color") {
            mk_inp(row, i, "c", QStringLiteral("Eingabe..."));
        }
        auto* remove = make_button(QStringLiteral("Löschen"), QString(), row);
        set_tone(remove, "remove");
        remove->setFixedHeight(18);
        column->addWidget(remove);
        connect(remove, &QPushButton::clicked, this, [this, i] { rem_block(i); });
        auto* holder = new QWidget;
        auto* pad = new QVBoxLayout(holder);
        pad->setContentsMargins(5, 2, 5, 2);
        pad->addWidget(row);
        ed_area->add_widget(holder);
    }
    preview->update_preview();
}

// The index is checked because it was captured when the row was built. Only the preview is
// redrawn; rebuilding the editor here would replace the entry being typed in.
void DesignerTab::sync(std::size_t block, const std::string& key, const QString& text) {
    Json& elements = host_.state().current_elements;
    if (block < elements.size()) {
        set_text(elements[block], key, text.toStdString());
    }
    preview->update_preview();
}

// The rows are rebuilt so the indices captured in the remaining rows match the shortened array.
void DesignerTab::rem_block(std::size_t index) {
    erase_at(host_.state().current_elements, index);
    refresh_editor_ui();
}

// Clears only the design in progress and its name; saved designs are untouched.
void DesignerTab::reset_ed() {
    host_.state().current_elements = Json::array();
    ed_name->clear();
    refresh_editor_ui();
}

// Replaces by name: every saved design that name_matches accepts for this name is dropped and the
// new one is appended, so a resaved design moves to the end of the list. The lists are refreshed
// whether or not saving succeeded; the success box appears only when it did.
void DesignerTab::save_design() {
    const std::string name = ed_name->text().toStdString();
    if (name.empty()) {
        host_.dialogs().error(QStringLiteral("Error"), QStringLiteral("Name fehlt!"));
        return;
    }
    StudioState& state = host_.state();
    Json& embeds = state.data.embeds;
    Json kept = Json::array();
    for (Json& design : embeds) {
        if (!name_matches(design, name)) {
            kept.push_back(std::move(design));
        }
    }
    kept.push_back(make_design(name, state.current_elements));  // a copy: later edits stay in the editor
    embeds = std::move(kept);
    const bool saved = host_.save_data();
    host_.refresh_all_ui();
    if (saved) {
        host_.dialogs().info(QStringLiteral("Erfolg!"), QStringLiteral("Design gespeichert!"));
    }
}

// An out-of-range index does nothing. The editor gets a copy of the saved elements, so edits reach
// the saved design only through save_design.
void DesignerTab::load_design(std::size_t index) {
    const Json& embeds = host_.state().data.embeds;
    if (index >= embeds.size()) {
        return;
    }
    ed_name->setText(QString::fromStdString(text_of(embeds[index], "name")));
    host_.state().current_elements = elements_of(embeds[index]);  // a copy
    refresh_editor_ui();
}

void DesignerTab::delete_design(std::size_t index) {
    if (!host_.dialogs().ask(QStringLiteral("Löschen"), QStringLiteral("Design wirklich löschen?"))) {
        return;
    }
    // When erase_at reports no removal, nothing is saved or refreshed.
    if (!erase_at(host_.state().data.embeds, index)) {
        return;
    }
    host_.save_data();
    host_.refresh_all_ui();
}

// One row per saved design in array order; the captured index is the position in embeds, so the
// list has to be rebuilt after any change to that array.
void DesignerTab::refresh_design_list() {
    em_list_scr->clear();
    const Json& embeds = host_.state().data.embeds;
    for (std::size_t i = 0; i < embeds.size(); ++i) {
        QFrame* row = em_list_scr->add_row(2, 2);
        auto* name = make_label(QString::fromStdString(text_of(embeds[i], "name")), row);
        name->setFont(ui_font(QStringLiteral("Arial"), 11));
        name->setContentsMargins(5, 0, 5, 0);
        name->setMinimumWidth(10);
        row_layout(row)->addWidget(name, 1);
        add_edit_delete(
            row, QSize(25, 25), this, [this, i] { load_design(i); }, [this, i] { delete_design(i); });
    }
}

}  // namespace studio
